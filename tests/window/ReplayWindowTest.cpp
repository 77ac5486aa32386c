// Runs played in the real window (its measured frames turned into fixed steps) are recorded
// and verified by the headless game, and give exactly what the same run gives headless. The
// replays are kept in the build for the web build's verifier to check as well.
#include "replay/ReplayFile.h"
#include "support/GameProcess.h"
#include "support/ReplayRuns.h"

#include <future>

namespace {
using ReplayWindowTest = GameProcessTest;

struct Played {
    std::string name;
    Outcome window;
    Outcome verified;
    std::optional<Replay> headless;
    std::optional<Replay> windowed;
};

Played Play(const ReplayRun& run, const std::filesystem::path& dir) {
    Played p{run.name, {}, {}, {}, {}};
    std::string error;
    const auto headless = dir / (run.name + "-headless.hrp");
    RunGame("--headless " + PrepareReplayRun(run, dir / (run.name + "-headless"), headless));
    p.headless = ReplayFile::Load(headless, error);
    if (!p.headless) {
        return p;
    }
    // The window stops at the step of the game over, as the headless run had it.
    const auto windowed =
        std::filesystem::path(HUEROLL_REPLAY_DIR) / "window" / (run.name + ".hrp");
    std::filesystem::create_directories(windowed.parent_path());
    std::filesystem::remove(windowed);
    p.window = RunGame(
        PrepareReplayRun(run, dir / (run.name + "-window"), windowed, int(p.headless->steps) + 1));
    p.windowed = ReplayFile::Load(windowed, error);
    p.verified = RunGame("--verify " + windowed.string());
    return p;
}
} // namespace

TEST_F(ReplayWindowTest, RunsPlayedInTheWindowVerifyHeadlessAndMatchTheHeadlessRun) {
    std::filesystem::create_directories(dir);
    // One game process a run, all at once: each is paced at 60 frames a second.
    std::vector<std::future<Played>> plays;
    for (const ReplayRun& run : ReplayRuns()) {
        plays.push_back(std::async(std::launch::async, Play, run, dir));
    }
    for (auto& play : plays) {
        const Played p = play.get();
        ASSERT_TRUE(p.headless) << p.name;
        ASSERT_TRUE(p.windowed) << p.name << "\n" << p.window.out;
        EXPECT_EQ(p.window.code, 0) << p.name << "\n" << p.window.out;
        EXPECT_EQ(p.verified.code, 0) << p.name << "\n" << p.verified.out;
        EXPECT_NE(p.verified.out.find("verdict: agree"), std::string::npos) << p.verified.out;
        EXPECT_EQ(p.windowed->claims, p.headless->claims) << p.name;
        EXPECT_EQ(p.windowed->steps, p.headless->steps) << p.name;
    }
}
