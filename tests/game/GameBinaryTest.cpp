// The game binary driven as CI and players drive it: exit codes, stats, saved values after
// autoplayed runs, and a process killed at any moment.
#include "store/SqlitePrefs.h"
#include "support/GameProcess.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

class GameBinaryTest : public GameProcessTest {};

// Polls the committed "played" of a store another process writes, through a read-only
// connection (a reader never blocks the writer of a WAL store); false after 60 s without it.
bool WaitForPlayed(const fs::path& file, int atLeast) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        sqlite3* db = nullptr;
        int played = -1;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'played'", -1, &stmt,
                               nullptr);
            if (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
                played = sqlite3_column_int(stmt, 0);
            }
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
        if (played >= atLeast) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}
} // namespace

TEST_F(GameBinaryTest, HeadlessFramesAndBadArguments) {
    const Outcome ok = RunGame("--headless --frames 120 --stats " + DataDir());
    EXPECT_EQ(ok.code, 0);
    EXPECT_EQ(Stats(ok.out)["frames"], "120");
    EXPECT_EQ(Stats(ok.out)["state"], "Home");

    const Outcome bad = RunGame("--no-such-flag");
    EXPECT_EQ(bad.code, 2);
    EXPECT_EQ(bad.out, "hueroll: unknown option '--no-such-flag' (see --help)\n");

    const Outcome noSettings = RunGame("--headless --frames 1 --settings /nonexistent.settings");
    EXPECT_EQ(noSettings.code, 2);
    EXPECT_NE(noSettings.out.find("/nonexistent.settings"), std::string::npos);
}

TEST_F(GameBinaryTest, AutoplayRunsLongAndThePoolsHold) {
    const Outcome longRun =
        RunGame("--headless --autoplay --seed 1 --frames 36000 --stats " + DataDir());
    ASSERT_EQ(longRun.code, 0) << longRun.out;
    auto stats = Stats(longRun.out);
    EXPECT_EQ(stats["state"], "Ingame");
    EXPECT_GT(std::stoi(stats["corners"]), 300);

    // Once the speed has topped out, the live objects stay where they are.
    fs::remove_all(dir);
    auto shorter =
        Stats(RunGame("--headless --autoplay --seed 1 --frames 24000 --stats " + DataDir()).out);
    EXPECT_EQ(shorter["objects"], stats["objects"]);

    // The same seed plays the same game.
    fs::remove_all(dir);
    auto again =
        Stats(RunGame("--headless --autoplay --seed 1 --frames 36000 --stats " + DataDir()).out);
    for (const char* key : {"state", "score", "corners", "runs", "speed", "objects", "routines"}) {
        EXPECT_EQ(again[key], stats[key]) << key;
    }
}

TEST_F(GameBinaryTest, SavedValuesAfterRunsOfAFixedScore) {
    // Score 12 a run: corners at scores 0-3 pay 1 coin, 4-11 pay 2: 20 coins a run.
    const Outcome out = RunGame("--headless --autoplay --seed 5 --die-at 12 --runs 3 --frames 5000 "
                                "--stats --dump-prefs " +
                                DataDir());
    ASSERT_EQ(out.code, 0) << out.out;
    auto prefs = Dump(out.out);
    // The run scene reads the colour-assist setting through its accessor, which stores the default.
    // The autoplay bot's turns and corners teach the turn, which stores that it was learned.
    const std::map<std::string, int> expected = {{"best", 12},  {"coins", 60}, {"colorassist", 0},
                                                 {"played", 3}, {"score", 0},  {"sent1", 1},
                                                 {"sound", 1},  {"time", 3},   {"turnlearned", 1}};
    EXPECT_EQ(prefs, expected);
    EXPECT_EQ(Stats(out.out)["state"], "GameOver");
    EXPECT_EQ(Stats(out.out)["runs"], "3");
}

TEST_F(GameBinaryTest, KillingTheProcessNeverLeavesAnUnreadableOrTornStore) {
    // Kills at random moments of autoplay on one data folder, each round going on from the
    // store the last one left: nothing committed may go back, nor be committed in parts.
    // Each kill waits for a run of its own round first, so every round adds to the store
    // however fast the build plays.
    constexpr int kRounds = 50;
    std::mt19937 rng(11);
    int lastPlayed = 0;
    int lastBest = 0;
    int lastCoins = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const std::string dirArg = dir.string();
            execl(HUEROLL_BINARY, HUEROLL_BINARY, "--headless", "--autoplay", "--die-at", "12",
                  "--runs", "1000", "--dt", "0.05", "--seed", std::to_string(round).c_str(),
                  "--data-dir", dirArg.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // Once this round has committed a run of its own, a random moment of the next ones.
        ASSERT_TRUE(WaitForPlayed(dir / "prefs.sqlite3", lastPlayed + 1)) << "no run committed";
        std::this_thread::sleep_for(std::chrono::milliseconds(rng() % 300));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the game quit early";

        SqlitePrefs store(dir);
        ASSERT_TRUE(store.Persistent());
        const int played = store.GetInt("played");
        const int best = store.GetInt("best");
        const int coins = store.GetInt("coins");
        EXPECT_GE(played, lastPlayed);
        EXPECT_GE(best, lastBest);
        EXPECT_GE(coins, lastCoins);
        // Every run ends with one frame that writes coins, played and score together, and each
        // start on the home screen pays reached challenges with their flags in one frame.
        const int challenges = 50 * store.GetInt("reward1") + 50 * store.GetInt("rewardplay1") +
                               1000 * store.GetInt("rewardplay2") +
                               5000 * store.GetInt("rewardplay3");
        EXPECT_EQ(coins, 20 * played + challenges);
        EXPECT_EQ(store.GetInt("time"), played % 5);
        // The best score is written half a second of game time after the first run's tally, so
        // a kill in between may leave it unwritten; once written it is the run's 12.
        if (played > 1 || best != 0) {
            EXPECT_EQ(best, 12);
        }
        for (const auto& entry : fs::directory_iterator(dir)) {
            EXPECT_EQ(entry.path().filename().string().find("unreadable"), std::string::npos);
        }
        lastPlayed = played;
        lastBest = best;
        lastCoins = coins;
    }
    EXPECT_GE(lastPlayed, kRounds);
    std::printf("killed %d times; the store kept %d runs, coins %d\n", kRounds, lastPlayed,
                lastCoins);
}

// The services' stats lines over twenty lost runs, with and without ad fill, and the
// leaderboard and the reminder kept in the data folder across starts.
TEST_F(GameBinaryTest, ServiceStatsOverTwentyLostRunsAndAcrossStarts) {
    const std::string twenty = "--headless --autoplay --seed 3 --die-at 0 --runs 20 "
                               "--frames 9000 --stats ";
    auto filled = Stats(RunGame(twenty + DataDir()).out);
    EXPECT_EQ(filled["runs"], "20");
    EXPECT_EQ(filled["banner"], "shown");
    EXPECT_EQ(filled["interstitials_shown"], "7");
    EXPECT_EQ(filled["placements_shown"], "4");
    EXPECT_EQ(filled["rewarded_shown"], "0");
    EXPECT_EQ(filled["leaderboard"], "0");
    EXPECT_EQ(filled["notifications"], "1");

    fs::remove_all(dir);
    auto empty = Stats(RunGame(twenty + "--ads nofill " + DataDir()).out);
    EXPECT_EQ(empty["runs"], "20");
    EXPECT_EQ(empty["banner"], "hidden");
    EXPECT_EQ(empty["interstitials_shown"], "0");
    EXPECT_EQ(empty["placements_shown"], "0");

    fs::remove_all(dir);
    const std::string run = "--headless --autoplay --seed 3 --frames 3000 --stats ";
    EXPECT_EQ(Stats(RunGame(run + "--die-at 6 " + DataDir()).out)["leaderboard"], "6");
    auto second = Stats(RunGame(run + "--die-at 2 " + DataDir()).out);
    EXPECT_EQ(second["leaderboard"], "6");
    EXPECT_EQ(second["notifications"], "1");
}

// Colour-blind play switched on from the home screen is still on at the next start.
TEST_F(GameBinaryTest, ColourAssistSurvivesARestart) {
    fs::create_directories(dir);
    const fs::path script = dir / "assist.script";
    FILE* f = std::fopen(script.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("10 click StartGameScript.ColorAssist\n", f);
    std::fclose(f);
    const Outcome first =
        RunGame("--headless --frames 120 --script " + script.string() + " " + DataDir());
    ASSERT_EQ(first.code, 0) << first.out;
    const Outcome second = RunGame("--headless --frames 5 --stats --dump-prefs " + DataDir());
    ASSERT_EQ(second.code, 0) << second.out;
    EXPECT_EQ(Dump(second.out)["colorassist"], 1);
    EXPECT_EQ(Stats(second.out)["state"], "Home");
}
