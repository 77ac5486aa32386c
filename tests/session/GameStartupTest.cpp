/*
 * Drives the start of the game through its stages: Prepare reads the settings and script and
 * answers an exit code, OpenServices takes the store, and Boot builds the game that a driver then
 * steps. One test stops at Prepare with bad files, the other goes all the way and checks that the
 * engine core is empty afterwards. Files live in a folder named after the process id, so test
 * processes running side by side do not share it.
 */
#include "session/GameStartup.h"

#include "engine/EngineCore.h"
#include "engine/MemoryPrefs.h"
#include "headless/HeadlessDriver.h"
#include "platform/BuildSettings.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "session/GameSession.h"
#include "support/TestGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// A complete file that Prepare accepts. The unusual leaderboard id lets a test tell that these
// settings were the ones put in force.
const char* const kSettings =
    "promo_code_1 = CODE\npromo_code_2 = code\npromo_code_3 = Code\n"
    "ad_unit_banner = b\nad_unit_interstitial = i\nad_unit_rewarded = r\n"
    "leaderboard_id = startup_board\nurl_store = https://x.example/s\n"
    "url_privacy = https://x.example/p\nurl_social = https://x.example/o\n";

class GameStartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("hueroll-startup-" + std::to_string(getpid()));
        fs::create_directories(dir);
        TestGame::ResetProcessState();
    }
    void TearDown() override {
        // Runs after a failed assertion too, so objects left in the core do not reach the next
        // test.
        EngineCore::Reset();
        fs::remove_all(dir);
    }
    fs::path Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned.
        std::ofstream(dir / name) << text;
        return dir / name;
    }

    fs::path dir;
};
} // namespace

// Both drivers stop here, before any store or window, with the same code.
TEST_F(GameStartupTest, ABadSettingsFileOrScriptExitsTwoNamingTheFile) {
    struct Case {
        const char* name;
        const char* settings;
        const char* script;
        // The file name the error line has to contain.
        const char* named;
    };
    const Case cases[] = {
        {"no settings file", nullptr, nullptr, "game.settings"},
        {"an unknown key", "colour = red\n", nullptr, "game.settings"},
        {"no script file", kSettings, nullptr, "missing.script"},
        {"a bad script line", kSettings, "ten tap\n", "play.script"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts with an empty folder; otherwise the settings written for one row would
        // still be there for the next.
        fs::remove_all(dir);
        fs::create_directories(dir);
        Options options;
        options.settingsPath = (dir / "game.settings").string();
        if (c.settings) {
            Write("game.settings", c.settings);
            // Without script text the path names a file that is never written. The unknown-key row
            // gets that path too, yet must name game.settings: bad settings end the start before
            // the script is reported.
            options.scriptPath = (dir / (c.script ? "play.script" : "missing.script")).string();
        }
        if (c.script) {
            Write("play.script", c.script);
        }
        GameStartup startup(options);
        ::testing::internal::CaptureStderr();
        const int code = startup.Prepare(dir / "shipped.settings");
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 2);
        // One newline means one message, so a start that went on to a second complaint would fail
        // here.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(c.named), std::string::npos) << err;
        EXPECT_FALSE(startup.Booted());
    }
}

TEST_F(GameStartupTest, BootsTheGameIntoTheGivenStoreAndResetsTheCoreAtItsEnd) {
    Options options;
    options.seed = 5;
    options.frames = 30;
    options.stats = true;
    auto store = std::make_unique<MemoryPrefs>();
    // Taken before the store is moved away, to check below that the game uses this very object and
    // not a copy.
    const SavedPrefs* given = store.get();
    {
        // Lives in an inner block so that its destructor has run before the last check.
        GameStartup startup(options);
        // Without --settings, the file shipped with the game.
        ASSERT_EQ(startup.Prepare(Write("shipped.settings", kSettings)), 0);
        EXPECT_EQ(Build().leaderboardId, "startup_board");
        const float first = Random::Value();
        // Prepare has already seeded the generator from the options: seeding again with 5 must
        // repeat the first value drawn.
        Random::Seed(5);
        EXPECT_EQ(Random::Value(), first);

        startup.OpenServices(std::move(store), {}, {}, true);
        EXPECT_EQ(&Prefs(), given);
        startup.Boot(nullptr);
        // The driver stops by the `frames` option, so the stats below count exactly 30; with no
        // input the game is still at Home.
        HeadlessDriver(1.0f / 60.0f, &startup.Silent()).Run(startup.Session());
        const auto lines = startup.Session().StatsLines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), "frames: 30"), lines.end());
        EXPECT_NE(std::find(lines.begin(), lines.end(), "state: Home"), lines.end());
        // The services' lines: the session was given them.
        EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                               [](const std::string& l) { return l.starts_with("banner: "); }),
                  lines.end());
        // Shows that there were objects to clear, without which the check after the block would
        // prove nothing.
        EXPECT_FALSE(EngineCore::Get().AllObjects().empty());
    }
    EXPECT_TRUE(EngineCore::Get().AllObjects().empty());
}
