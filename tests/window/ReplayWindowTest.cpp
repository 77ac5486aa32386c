// Runs played in the real window (its measured frames turned into fixed steps) are recorded
// and verified by the headless game, and give exactly what the same run gives headless. The
// replays are kept in the build for the web build's verifier to check as well.
#include "replay/ReplayFile.h"
#include "support/GameProcess.h"
#include "support/ReplayRuns.h"

#include <cstdlib>
#include <fstream>
#include <future>
#include <map>

namespace {
using ReplayWindowTest = GameProcessTest;

struct Played {
    std::string name;
    Outcome window;
    Outcome verified;
    std::optional<Replay> headless;
    std::optional<Replay> windowed;
};

// `windowArgs` go to the window's run only.
Played Play(const ReplayRun& run, const std::filesystem::path& dir,
            const std::string& windowArgs = "") {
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
        PrepareReplayRun(run, dir / (run.name + "-window"), windowed, int(p.headless->steps) + 1) +
        windowArgs);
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
        plays.push_back(std::async(std::launch::async, Play, run, dir, ""));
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

// Paced at 120 frames a second, the window runs a step every other frame and draws between
// the steps: the ball is drawn somewhere new in every frame it rolls that shows a new moment
// (on a loaded machine a frame can come right after a late one and show the same), and the
// runs still verify and give what they give headless.
TEST_F(ReplayWindowTest, At120HzTheBallMovesEveryFrameAndTheRunsStillVerify) {
    std::filesystem::create_directories(dir);
    std::vector<std::future<Played>> plays;
    for (const ReplayRun& run : ReplayRuns()) {
        if (run.name == "continue" || run.name == "pause" || run.name == "doubling-skin") {
            ReplayRun fast = run;
            fast.name += "-120hz";
            plays.push_back(
                std::async(std::launch::async, Play, fast, dir, " --frame-rate 120 --stats"));
        }
    }
    ASSERT_EQ(plays.size(), 3u);
    for (auto& play : plays) {
        const Played p = play.get();
        ASSERT_TRUE(p.headless) << p.name;
        ASSERT_TRUE(p.windowed) << p.name << "\n" << p.window.out;
        EXPECT_NE(p.verified.out.find("verdict: agree"), std::string::npos) << p.verified.out;
        EXPECT_EQ(p.windowed->claims, p.headless->claims) << p.name;
        auto stats = Stats(p.window.out);
        ASSERT_FALSE(stats["rolling_frames_drawn"].empty()) << p.window.out;
        EXPECT_EQ(stats["rolling_frames_ball_still"], "0") << p.window.out;
    }
}

namespace {
// Every file of a folder and its bytes.
std::map<std::string, std::string> Files(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    return files;
}
} // namespace

TEST_F(ReplayWindowTest, WatchingPlaysTheRunUntilATapAndChangesNothingSaved) {
    const auto data = dir / "data";
    const auto replay = dir / "run.hrp";
    ASSERT_EQ(RunGame("--headless --autoplay --seed 6 --die-at 9 --frames 2000 --data-dir " +
                      data.string() + " --record " + replay.string())
                  .code,
              0);
    std::string error;
    const auto recorded = ReplayFile::Load(replay, error);
    ASSERT_TRUE(recorded) << error;
    const auto before = Files(data);
    // The viewer taps well after the run's game over; the watching ends in that frame.
    const auto script = dir / "viewer.txt";
    std::ofstream(script) << recorded->steps + 60 << " tap\n";
    // Under ctest, GCC 12's leak checker crashes in its own tracer at this child's exit (a
    // sanitizer fault, not a leak: the same run checks clean from a shell); the in-process
    // window tests keep the leak check.
    const char* options = std::getenv("LSAN_OPTIONS");
    const std::string kept = options ? options : "";
    setenv("LSAN_OPTIONS", (kept + ":detect_leaks=0").c_str(), 1);
    const Outcome watched = RunGame("--replay " + replay.string() + " --data-dir " + data.string() +
                                    " --script " + script.string() + " --frames 5000 --stats");
    setenv("LSAN_OPTIONS", kept.c_str(), 1);
    ASSERT_EQ(watched.code, 0) << watched.out;
    auto stats = Stats(watched.out);
    EXPECT_EQ(stats["frames"], std::to_string(recorded->steps + 60));
    EXPECT_EQ(stats["score"], std::to_string(recorded->claims.score));
    EXPECT_EQ(stats["state"], "GameOver");
    EXPECT_EQ(Files(data), before);

    const Outcome mixed = RunGame("--replay " + replay.string() + " --autoplay");
    EXPECT_EQ(mixed.code, 2);
    EXPECT_EQ(mixed.out, "hueroll: --autoplay cannot be used with --replay\n");
}
