// The game binary run as a normal user, where file permissions hold (root passes them all):
// a store that was read-only for a session, and a lock file the user cannot open. As root the
// game runs as "nobody" on a folder that user owns, from a copy of the binary and its settings
// file beside it (the build tree may be out of that user's reach).
#include "support/GameProcess.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {
namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

class NormalUserTest : public GameProcessTest {
protected:
    void SetUp() override {
        GameProcessTest::SetUp();
        fs::create_directories(dir);
        if (geteuid() == 0) {
            const fs::path bin = dir.string() + "-bin";
            fs::create_directories(bin);
            fs::copy_file(HUEROLL_BINARY, bin / "hueroll", fs::copy_options::overwrite_existing);
            fs::copy_file(fs::path(HUEROLL_SOURCE_DIR) / "data" / "hueroll.settings",
                          bin / "hueroll.settings", fs::copy_options::overwrite_existing);
            fs::permissions(bin, fs::perms(0755));
            runner = "setpriv --reuid=" + std::to_string(kNobody) +
                     " --regid=" + std::to_string(kNobody) + " --clear-groups -- " +
                     (bin / "hueroll").string() + " --settings " +
                     (bin / "hueroll.settings").string();
            ASSERT_EQ(chown(dir.c_str(), kNobody, kNobody), 0);
        }
        if (RunProgram(runner, "--version").code != 0) {
            GTEST_SKIP() << "cannot run the game as an unprivileged user (" << runner
                         << " fails: no setpriv here, or no such user)";
        }
    }
    void TearDown() override {
        fs::remove_all(dir.string() + "-bin");
        GameProcessTest::TearDown();
    }
    // One autoplayed lost run; the saved values at exit.
    Outcome PlayOneRun() {
        return RunProgram(runner, "--headless --autoplay --die-at 1 --frames 600 --dump-prefs " +
                                      DataDir());
    }

    std::string runner = HUEROLL_BINARY;
};
} // namespace

TEST_F(NormalUserTest, AStoreThatWasReadOnlyForASessionSavesAgainOnceItIsWritable) {
    const fs::path prefs = dir / "prefs.sqlite3";
    ASSERT_EQ(Dump(PlayOneRun().out)["played"], 1);
    fs::permissions(prefs, fs::perms(0444));
    const Outcome readOnly = PlayOneRun();
    EXPECT_NE(readOnly.out.find("the game plays on unsaved"), std::string::npos) << readOnly.out;
    EXPECT_EQ(Dump(readOnly.out)["played"], 2) << "played on, in memory";

    fs::permissions(prefs, fs::perms(0644));
    const Outcome writable = PlayOneRun();
    EXPECT_EQ(writable.out.find("saved preferences"), std::string::npos) << writable.out;
    ASSERT_EQ(Dump(writable.out)["played"], 2) << writable.out;
    EXPECT_EQ(Dump(PlayOneRun().out)["played"], 3) << "the last run was not saved";
}

TEST_F(NormalUserTest, ALockFileTheUserCannotOpenRefusesAsAHeldLockDoes) {
    std::ofstream(dir / "lock") << "";
    fs::permissions(dir / "lock", fs::perms(0444));
    const Outcome refused = PlayOneRun();
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.out, "hueroll: the data folder " + dir.string() +
                               " is in use by another instance of the game\n");
}
