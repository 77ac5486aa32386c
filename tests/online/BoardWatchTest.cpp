#include "FakeBoardServer.h"
#include "headless/HeadlessDriver.h"
#include "local_services/LocalServices.h"
#include "online/CurlTransport.h"
#include "online/RecordedRun.h"
#include "online/RemoteGames.h"
#include "platform/BuildSettings.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/RectTransform.h"
#include "platform/RunTally.h"
#include "platform/Text.h"
#include "replay/LinkText.h"
#include "replay/ReplayCodec.h"
#include "replay/ReplayRecorder.h"
#include "replay/WatchSwitch.h"
#include "screens/LostScript.h"
#include "session/FixedStepClock.h"
#include "session/GameSession.h"
#include "session/GameStartup.h"
#include "store/SqlitePrefs.h"
#include "world/MainState.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {
using State = MainState::State;
constexpr float kStep = FixedStepClock::kStep;

// A run another player made: it starts a run with one tap and lets the ball go, from saved
// values of its own.
std::string OthersRun() {
    Replay replay;
    replay.step = kStep;
    replay.generator = {1u, 2u, 3u, 4u};
    replay.saved = {{"coins", 990}, {"played", 40}};
    replay.inputs = {{90, ReplayInput::Kind::Press, 128, 128},
                     {94, ReplayInput::Kind::Release, 128, 128}};
    replay.steps = 2000;
    return LinkText::Encode(ReplayCodec::Encode(replay));
}

// The game as the desktop runs it headless with a server address: its start-up, store,
// recorder, online games and the frames' switch, driven a frame at a time.
class BoardWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        BuildSettings settings;
        settings.leaderboardId = "board-best";
        SetBuild(settings);
        dataDir = std::filesystem::temp_directory_path() /
                  ("hueroll_watch_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dataDir);
        Log::SetSink([this](std::string_view line) { log.emplace_back(line); });
    }
    void TearDown() override {
        frames.reset();
        startup.reset();
        online.reset();
        recorder.reset();
        Log::SetSink({});
        SetBuild(BuildSettings{});
        std::filesystem::remove_all(dataDir);
    }

    // With the server's address set (the world board), else the device's own board.
    void Start(const std::vector<std::pair<std::string, int32_t>>& saved, bool withServer = true) {
        startup = std::make_unique<GameStartup>(Options{});
        auto store = std::make_unique<SqlitePrefs>(dataDir);
        prefs = store.get();
        services = &startup->OpenServices(std::move(store), dataDir, {}, true);
        for (const auto& [key, value] : saved) {
            Prefs().SetInt(key, value);
        }
        recorder.emplace(kStep, true, prefs);
        frames = std::make_unique<WatchSwitch>(
            *startup, *services, Options{},
            [this] {
                recorder.emplace(kStep, true, prefs);
                Boot();
            },
            kStep);
        services->WatchBest(frames->Watcher(), prefs);
        if (withServer) {
            online = std::make_unique<RemoteGames>(RemoteGames::Dependencies{
                services->DeviceGames(), services->Store(), services->Overlays(), services->Store(),
                std::make_unique<CurlTransport>(server.Address()), RecordedRun(*recorder), "You",
                frames->Watcher(), prefs});
            services->UseGames(*online, [this] { online->Frame(); });
        }
        Boot();
    }
    void Boot() {
        SetRunTally(&*recorder);
        startup->Boot(&*recorder);
    }
    void Step(int count = 1) {
        HeadlessDriver driver(kStep, &startup->Silent());
        for (int i = 0; i < count; ++i) {
            driver.Step(*frames);
        }
    }
    // Frames with real time between them, for answers from another thread; bounded.
    bool Await(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end) {
            Step();
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    void Queue(ScriptAction action) {
        action.frame = EngineCore::Get().FrameCount() + 1;
        frames->Current().Queue(std::move(action));
    }
    void Click(const std::string& control) {
        ScriptAction click;
        click.kind = ScriptAction::Kind::Click;
        click.target = control;
        Queue(click);
    }
    // A tap on the middle of the `index`th active object named `name`, else mid-window.
    void Tap(const std::string& name = "", int index = 0) {
        const Vec2 screen = EngineCore::Get().Input().screenSize;
        ScriptAction tap;
        if (const SceneObject* o = Find(name, index)) {
            const auto frame = o->Get<RectTransform>()->Layout(screen);
            tap.x = (frame.min.x + frame.max.x) * 0.5f / screen.x;
            tap.y = 1.0f - (frame.min.y + frame.max.y) * 0.5f / screen.y;
        }
        Queue(tap);
    }
    static const SceneObject* Find(const std::string& name, int index) {
        for (const auto& o : EngineCore::Get().AllObjects()) {
            if (o->name == name && o->ActiveInHierarchy() && o->Get<RectTransform>() &&
                index-- == 0) {
                return o.get();
            }
        }
        return nullptr;
    }
    static std::string TextOf(const std::string& name) {
        const SceneObject* o = Find(name, 0);
        const Text* text = o ? o->Get<Text>() : nullptr;
        return text ? text->text : "";
    }
    static int Count(const std::string& name) {
        int count = 0;
        for (const auto& o : EngineCore::Get().AllObjects()) {
            count += o->name == name && o->ActiveInHierarchy() ? 1 : 0;
        }
        return count;
    }
    std::optional<std::string> Stat(const std::string& key) const {
        if (!online) {
            return std::nullopt;
        }
        for (const std::string& line : online->StatsLines()) {
            if (line.rfind(key + ": ", 0) == 0) {
                return line.substr(key.size() + 2);
            }
        }
        return std::nullopt;
    }
    void OpenBoard() {
        ASSERT_TRUE(Await([] { return MainState::GetState() == State::Home; }));
        Click("StartGameScript.MoreClick");
        ASSERT_TRUE(Await([this] { return BoardShown(); }));
    }
    bool BoardShown() const {
        return online ? Count("BoardOverlay") == 1 && Stat("board") != "loading"
                      : Count("LeaderboardOverlay") == 1;
    }
    // What the player keeps: every saved value, and the device's board.
    std::string Kept() const {
        std::string kept;
        for (const auto& [key, value] : prefs->All()) {
            kept += key + "=" + std::to_string(value) + " ";
        }
        for (const auto& score : services->Store().Scores("board-best")) {
            kept += score.player + ":" + std::to_string(score.score) + " ";
        }
        return kept;
    }

    FakeBoardServer server;
    std::filesystem::path dataDir;
    std::unique_ptr<GameStartup> startup;
    SqlitePrefs* prefs = nullptr;
    LocalServices* services = nullptr;
    std::optional<ReplayRecorder> recorder;
    std::unique_ptr<WatchSwitch> frames;
    std::unique_ptr<RemoteGames> online;
    std::vector<std::string> log;
    std::string error;
};
} // namespace

TEST_F(BoardWatchTest, AWorldRowPlaysItsRunAndATapReturnsToTheBoardWithNothingSavedChanged) {
    server.AddPlayer("Ada", 9, OthersRun());
    server.Start();
    Start({{"coins", 7}, {"played", 3}});
    OpenBoard();
    ASSERT_EQ(Stat("board"), "global");
    // The row with a replay carries the play mark.
    EXPECT_EQ(Count("Watch"), 1);
    const std::string before = Kept();
    // As after a few game overs: the ads' cadence of this start.
    *LostScript::loadCount = 4;
    *LostScript::loadCount1 = 6;

    Tap("Row");
    ASSERT_TRUE(Await([this] { return frames->Watching(); }));
    Step();
    EXPECT_EQ(Count("ReplayMark"), 1);
    // The run plays on its own saved values (and what the game gives at its start), not the
    // player's.
    EXPECT_GE(Prefs().GetInt("coins"), 990);
    bool ran = false;
    for (int i = 0; i < 900 && !ran; ++i) {
        Step();
        ran = MainState::GetState() != State::Home;
    }
    EXPECT_TRUE(ran);
    Step(600);

    Tap();
    Step(2);
    EXPECT_FALSE(frames->Watching());
    EXPECT_EQ(Count("ReplayMark"), 0);
    // Back where the player was: the board, over the game's own values.
    ASSERT_TRUE(Await([this] { return Stat("board") == "global" && Count("BoardOverlay") == 1; }));
    EXPECT_EQ(Prefs().GetInt("coins"), 7);
    EXPECT_EQ(Kept(), before);
    EXPECT_EQ(*LostScript::loadCount, 4);
    EXPECT_EQ(*LostScript::loadCount1, 6);
}

TEST_F(BoardWatchTest, ARowWhoseRunCannotPlaySaysSoAndTheBackKeyEndsAWatch) {
    server.AddPlayer("Ada", 9, OthersRun());
    server.AddPlayer("Bo", 5, "not-a-replay");
    server.Start();
    Start({});
    OpenBoard();
    ASSERT_EQ(Count("Watch"), 2);

    Tap("Row", 1);
    ASSERT_TRUE(Await([] { return TextOf("WatchMessage") == "This run cannot be played back"; }));
    EXPECT_FALSE(frames->Watching());

    Tap("Row", 0);
    ASSERT_TRUE(Await([this] { return frames->Watching(); }));
    ScriptAction back;
    back.kind = ScriptAction::Kind::Back;
    Step(30);
    Queue(back);
    Step(2);
    EXPECT_FALSE(frames->Watching());
    ASSERT_TRUE(Await([this] { return Count("BoardOverlay") == 1 && Stat("board") == "global"; }));
}

// This device's best, from the board the device shows: its own without a server, and the
// online board's stand-in while the server is out of reach.
class DeviceBoardWatchTest : public BoardWatchTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DeviceBoardWatchTest, TheDevicesBestPlaysFromItsRowAndTheBoardComesBack) {
    const bool withServer = GetParam();
    Start({{"coins", 12}}, withServer);
    // As a run that ends with a new best leaves them: its replay in the store, its score on the
    // device's board.
    prefs->PutReplay("best", *LinkText::Decode(OthersRun(), error));
    prefs->Commit();
    services->Store().KeepBest("board-best", "You", 9);
    OpenBoard();
    if (withServer) {
        ASSERT_TRUE(Await([this] { return Stat("board") == "device"; }));
    }
    EXPECT_EQ(Count("Watch"), 1);
    const std::string before = Kept();

    Tap("Row");
    ASSERT_TRUE(Await([this] { return frames->Watching(); }));
    Step(120);
    EXPECT_EQ(Count("ReplayMark"), 1);
    Tap();
    Step(2);
    EXPECT_FALSE(frames->Watching());
    ASSERT_TRUE(Await([this] { return BoardShown(); }));
    EXPECT_EQ(Kept(), before);
}

INSTANTIATE_TEST_SUITE_P(Boards, DeviceBoardWatchTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Online" : "DeviceOnly"; });
