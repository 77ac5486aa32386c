// Probes of the game binary around the services store: first starts killed after each of
// their writes, and a store full of hostile rows. Each prints its figures.
#include "store/ServiceStore.h"
#include "store/SqlitePrefs.h"
#include "support/GameProcess.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {
namespace fs = std::filesystem;

class ServiceProbesTest : public GameProcessTest {};

// The peak of the resident memory of a running process so far, in MiB; -1 once it is gone.
long HighWaterMiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:")) {
            return std::stol(line.substr(6)) / 1024;
        }
    }
    return -1;
}

// Runs the game with `args` to its end, its output to `out`; the peak of its resident memory
// (read from the system while it runs: the rusage of a child counts the forked copy of this
// process too), or -1 when it failed.
long PeakMiB(const std::vector<std::string>& args, const fs::path& out) {
    const pid_t child = fork();
    if (child == 0) {
        const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, STDOUT_FILENO);
        dup2(fd, STDERR_FILENO);
        // Under the sanitizer, freed memory is otherwise held back and counts as resident.
        const char* asan = std::getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":quarantine_size_mb=0").c_str(),
               1);
        std::vector<char*> argv{const_cast<char*>(HUEROLL_BINARY)};
        for (const std::string& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        execv(HUEROLL_BINARY, argv.data());
        _exit(127);
    }
    long peak = 0;
    int status = 0;
    // The last reading: the first ones may see the forked copy before it becomes the game, and
    // a zombie keeps its status file without the memory lines.
    while (waitpid(child, &status, WNOHANG) == 0) {
        const long reading = HighWaterMiB(child);
        peak = reading >= 0 ? reading : peak;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? peak : -1;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Exec(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}
} // namespace

TEST_F(ServiceProbesTest, AKillAfterAnyWriteOfAFirstStartLeavesOneReminder) {
    // Every write of a first start in turn is the last one before a kill; then the game
    // starts once more. A first start that ends on its own has been cut at every write.
    int kills = 0;
    int inTheGap = 0;
    for (int write = 1;; ++write) {
        SCOPED_TRACE("killed after write " + std::to_string(write));
        fs::remove_all(dir);
        const Outcome first =
            // The sanitizer's runtime would otherwise insist on coming first.
            RunProgram("HUEROLL_KILL_AT_WRITE=" + std::to_string(write) +
                           " LD_PRELOAD=" HUEROLL_KILL_AT_WRITE
                           " ASAN_OPTIONS=verify_asan_link_order=0 " HUEROLL_BINARY,
                       "--headless --frames 3 " + DataDir());
        if (first.code == 0) {
            break;
        }
        ++kills;
        {
            // Killed with the reminder stored and "sent1" not yet: where it was scheduled twice.
            const ServiceStore store(dir);
            const SqlitePrefs prefs(dir);
            inTheGap += store.PendingNotifications() > 0 && prefs.GetInt("sent1") == 0;
        }
        const Outcome next = RunGame("--headless --frames 5 --stats " + DataDir());
        ASSERT_EQ(next.code, 0) << next.out;
        EXPECT_EQ(Stats(next.out)["notifications"], "1");
        ASSERT_LT(write, 1000) << "the first start never ended";
    }
    EXPECT_GT(inTheGap, 0) << "no kill fell between the reminder and its flag";
    std::printf("first starts killed after each of their %d writes, %d of them between the "
                "reminder and its flag; one reminder after each\n",
                kills, inTheGap);
}

TEST_F(ServiceProbesTest, AHostileServicesStoreIsReadWithinBounds) {
    const std::vector<std::string> play = {"--headless", "--autoplay", "--die-at",
                                           "3",          "--frames",   "600",
                                           "--stats",    "--data-dir", dir.string()};
    const long cleanPeakMiB = PeakMiB(play, dir.parent_path() / (dir.filename().string() + ".out"));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ServiceStore(dir).KeepBest("hueroll_highscore", "You", 30);
    // Scores of text and of a blob (above every number in SQLite's order), a name of 200,000
    // characters, 200,000 rows, and 20,000 due reminders whose titles would drive a terminal.
    Exec(dir / "services.sqlite3",
         "INSERT INTO scores VALUES ('hueroll_highscore', 'Text', 'zzz'), ('hueroll_highscore', "
         "'Blob', x'ff');"
         "INSERT INTO scores SELECT 'hueroll_highscore', printf('%0200000d', 1), 20;"
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
         "INSERT INTO scores SELECT 'hueroll_highscore', 'bot ' || i, i % 10 FROM n;"
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
         "INSERT INTO notifications(channel, title, text, fire_time) "
         "SELECT 'Hueroll', char(27) || ']0;owned' || char(7), 'row ' || i, 0 FROM n;");
    const fs::path out = dir / "out.txt";
    const long peakMiB = PeakMiB(play, out);
    const std::string text = ReadAll(out);
    ASSERT_GE(peakMiB, 0) << text.substr(0, 2000);
    EXPECT_EQ(text.find('\x1b'), std::string::npos) << "a raw escape reached the output";
    EXPECT_EQ(Stats(text)["leaderboard"], "30") << "the best number, not a text or a blob";
    int dueLines = 0;
    for (size_t at = 0; (at = text.find("notification due: ", at)) != std::string::npos; ++at) {
        ++dueLines;
    }
    // A few at each check, a check a second: the 10 s of 600 frames show some 40 of the 20,000.
    EXPECT_GT(dueLines, 0);
    EXPECT_LE(dueLines, 4 * 11);
    EXPECT_LT(peakMiB, cleanPeakMiB + 16) << "the store was read whole";
    std::printf("hostile services store: %d due reminders shown in 600 frames, peak %ld MiB "
                "(%ld on a clean store), frame_us_p99 %s\n",
                dueLines, peakMiB, cleanPeakMiB, Stats(text)["frame_us_p99"].c_str());
}
