/*
 * Tests ServiceStore, which keeps board scores, channels and notifications in a SQLite file,
 * against a real folder in the temp directory. The fixture gives a test its folder and gathers log
 * lines, since how often a problem is logged is part of what is checked. Several tests close a
 * store by leaving its scope, then damage or edit the file, or switch on faults, and open a new
 * one. Scores and notifications are read back through the store itself.
 */
#include "store/ServiceStore.h"
#include "platform/Log.h"
#include "store/FaultVfs.h"
#include "store/KilledWriter.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {
class ServiceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only names the folder; opening a store on it creates it. The random number keeps
        // concurrent runs apart.
        dir = std::filesystem::temp_directory_path() /
              ("hueroll_store_" + std::to_string(std::random_device{}()));
        Log::SetSink([this](std::string_view line) { log.emplace_back(line); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it is taken out before the fixture goes.
        Log::SetSink({});
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path File() const { return dir / "services.sqlite3"; }
    // Runs `sql` on the store's file through a connection of its own, as a hand editor would.
    void Edit(const std::string& sql) const {
        sqlite3* db = nullptr;
        sqlite3_open(File().c_str(), &db);
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    int MovedAside() const {
        int moved = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            // The journal's side files may carry the same prefix; leaving them out makes one moved
            // store count as one.
            moved += name.starts_with("services.sqlite3.unreadable-") && !name.ends_with("-wal") &&
                     !name.ends_with("-shm");
        }
        return moved;
    }

    std::filesystem::path dir;
    std::vector<std::string> log;
};
} // namespace

TEST_F(ServiceStoreTest, KeepsEachPlayersBestPerBoardAcrossReopens) {
    {
        ServiceStore store(dir);
        store.KeepBest("b", "You", 4);
        store.KeepBest("b", "You", 2);
        store.KeepBest("b", "Ann", 9);
        store.KeepBest("other", "You", 50);
    }
    const ServiceStore store(dir);
    const auto scores = store.Scores("b");
    ASSERT_EQ(scores.size(), 2u);
    EXPECT_EQ(scores[0].player, "Ann");
    EXPECT_EQ(scores[0].score, 9);
    EXPECT_EQ(scores[1].player, "You");
    EXPECT_EQ(scores[1].score, 4);
    EXPECT_TRUE(store.Scores("none").empty());
}

TEST_F(ServiceStoreTest, NotificationsComeDueInOrderAndGoWhenRemoved) {
    ServiceStore store(dir);
    // With nothing pending the largest int64_t is returned, so a comparison with the clock finds
    // nothing due.
    EXPECT_EQ(store.EarliestFireTime(), std::numeric_limits<int64_t>::max());
    // Added latest first, so the order seen below comes from the fire time and not from the order
    // of insertion. Due() includes the given time: 200 brings the one set for 200, while 99 brings
    // none.
    const int64_t late = store.AddNotification({0, "c", "late", "t", 200});
    const int64_t early = store.AddNotification({0, "c", "early", "t", 100});
    EXPECT_EQ(store.EarliestFireTime(), 100);
    EXPECT_TRUE(store.Due(99).empty());
    const auto due = store.Due(200);
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[0].id, early);
    EXPECT_EQ(due[1].id, late);
    store.RemoveNotification(early);
    EXPECT_EQ(store.PendingNotifications(), 1);
    EXPECT_EQ(store.EarliestFireTime(), 200);
}

TEST_F(ServiceStoreTest, AnUnusableFolderKeepsTheDataInMemoryWithALogLine) {
    std::filesystem::create_directories(dir);
    // A file where the folder should be.
    std::ofstream(dir / "blocked") << "x";
    ServiceStore store(dir / "blocked");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("kept for this run only"), std::string::npos);
    store.KeepBest("b", "You", 3);
    store.PutChannel("c", "n", "d");
    EXPECT_EQ(store.Scores("b").size(), 1u);
    EXPECT_EQ(store.Channels(), 1);
}

TEST_F(ServiceStoreTest, AKilledProcessKeepsEveryScoreItCommitted) {
    // The last one lands after the journal has been emptied into the file at least once.
    const int reportsBeforeKill[] = {1, 60, 1500};
    int32_t stored = 0;
    for (const int reports : reportsBeforeKill) {
        SCOPED_TRACE(reports);
        // The lambda runs in the child and opens its own store there, as a SQLite connection must
        // not be carried across a fork.
        const int32_t reported = KillAfterReports(reports, [this](const CommitReport& report) {
            ServiceStore store(dir);
            const auto scores = store.Scores("b");
            // Goes on from the stored best: with 1 saved by an earlier round it begins at 2, and
            // an empty board begins at 1. Rising scores give KeepBest a new best to write on each
            // pass.
            for (int32_t score = scores.empty() ? 1 : int32_t(scores[0].score) + 1;; ++score) {
                store.KeepBest("b", "You", score);
                report(score);
            }
        });
        // Also fails on -1, which means the child did not die by SIGKILL.
        ASSERT_GT(reported, stored) << "the child quit before it was killed";

        const ServiceStore store(dir);
        const auto scores = store.Scores("b");
        ASSERT_EQ(scores.size(), 1u);
        EXPECT_GE(scores[0].score, reported);
        // The kill can fall between KeepBest and report, which leaves one score saved but not yet
        // reported.
        EXPECT_LE(scores[0].score, reported + 1) << "only the unreported last score may be extra";
        EXPECT_TRUE(log.empty());
        stored = int32_t(scores[0].score);
    }
}

TEST_F(ServiceStoreTest, ABrokenFileIsMovedAsideWithOneLineAndAFreshStoreKeepsWhatComes) {
    struct Case {
        const char* name;
        void (*spoil)(const std::filesystem::path& file);
    };
    const Case cases[] = {
        {"garbage",
         [](const std::filesystem::path& file) { std::ofstream(file) << std::string(5000, 'x'); }},
        {"truncated",
         [](const std::filesystem::path& file) {
             {
                 ServiceStore store(file.parent_path());
                 // The block closes the store before the cut, so the rows are in the main file and
                 // not in its journal.
                 for (int i = 0; i < 300; ++i) {
                     store.KeepBest("b", "player " + std::to_string(i), i);
                 }
             }
             std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
         }},
        {"a folder",
         [](const std::filesystem::path& file) { std::filesystem::create_directory(file); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        c.spoil(File());
        log.clear();
        {
            ServiceStore store(dir);
            ASSERT_EQ(log.size(), 1u);
            EXPECT_NE(log[0].find("moved it to"), std::string::npos) << log[0];
            store.KeepBest("b", "You", 7);
            store.AddNotification({0, "c", "reminder", "t", 100});
        }
        EXPECT_EQ(MovedAside(), 1);
        const ServiceStore reopened(dir);
        EXPECT_EQ(reopened.Scores("b").size(), 1u);
        EXPECT_EQ(reopened.PendingNotifications(), 1);
        EXPECT_EQ(log.size(), 1u) << "the fresh store opens without a line";
    }
}

TEST_F(ServiceStoreTest, AFileThatCannotBeWrittenSaysSoAndShowsWhatItHolds) {
    {
        ServiceStore store(dir);
        store.KeepBest("b", "Ann", 9);
    }
    FaultVfs vfs;
    // Switched on after Ann was saved and before the store opens, so opening finds a readable file
    // that takes no writes.
    FaultVfs::OpenReadOnly(true);
    ServiceStore store(dir);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("cannot write"), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("kept for this run only"), std::string::npos) << log[0];
    // Kept in memory next to the row from the file, so the board shows both, 9 before 4.
    store.KeepBest("b", "You", 4);
    const auto scores = store.Scores("b");
    ASSERT_EQ(scores.size(), 2u);
    EXPECT_EQ(scores[0].player, "Ann");
    EXPECT_EQ(scores[1].player, "You");
}

TEST_F(ServiceStoreTest, AFailedWriteIsSaidOnceUntilOneSucceeds) {
    FaultVfs vfs;
    ServiceStore store(dir);
    FaultVfs::FailWrites(true);
    store.KeepBest("b", "You", 1);
    store.KeepBest("b", "You", 2);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("local services: cannot save"), std::string::npos) << log[0];
    FaultVfs::FailWrites(false);
    store.KeepBest("b", "You", 3);
    EXPECT_EQ(store.Scores("b")[0].score, 3);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(ServiceStoreTest, HostileRowsAreReadWithinBoundsAndAsTheirTypes) {
    {
        ServiceStore store(dir);
        store.KeepBest("b", "You", 30);
    }
    // A score of text and one of a blob sort above every number in SQLite; a huge name; far
    // more rows than a board shows.
    Edit("INSERT INTO scores VALUES ('b', 'Text', 'zzz'), ('b', 'Blob', x'ff'), "
         "('b', 'Ann', 'not a number');"
         "INSERT INTO scores SELECT 'b', printf('%0200000d', 1), 20 ;"
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
         "INSERT INTO scores SELECT 'b', 'bot ' || i, i % 10 FROM n;");
    ServiceStore store(dir);
    const auto scores = store.Scores("b");
    // More than 200,000 rows are on the board, yet the read stops at kMaxRows.
    ASSERT_EQ(scores.size(), size_t(ServiceStore::kMaxRows));
    EXPECT_EQ(scores[0].player, "You");
    EXPECT_EQ(scores[0].score, 30);
    // The stored name is 199,999 zeros and then a 1, so cutting it leaves zeros alone. Its 20
    // places it above the bots, whose scores run from 0 to 9.
    EXPECT_EQ(scores[1].player, std::string(ServiceStore::kMaxNameChars, '0'))
        << "a name is cut to its length";
    EXPECT_EQ(scores[1].score, 20);
    // A stored score that is not a number does not stay best over a real one.
    store.KeepBest("b", "Ann", 40);
    EXPECT_EQ(store.Scores("b")[0].player, "Ann");
}

TEST_F(ServiceStoreTest, DueNotificationsAreReadWithinALimitAndPassOverFireTimesOfAnotherType) {
    {
        ServiceStore store(dir);
        store.AddNotification({0, "c", "first", "t", 5});
    }
    Edit("INSERT INTO notifications(channel, title, text, fire_time) VALUES "
         "('c', 'text time', 't', 'soon'), ('c', 'blob time', 't', x'00');"
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
         "INSERT INTO notifications(channel, title, text, fire_time) "
         "SELECT 'c', 'spam ' || i, printf('%01000d', 0), 10 FROM n;");
    const ServiceStore store(dir);
    // The rows whose time is text or a blob are passed over, and 5 comes before the 10 of the
    // 20,000 spam rows.
    EXPECT_EQ(store.EarliestFireTime(), 5);
    // Four rows are asked for: first at 5, then three of the spam rows at 10, whose 1000-character
    // text is cut to kMaxTextChars. The later call names no limit and stops at kMaxRows.
    const auto due = store.Due(1000, 4);
    ASSERT_EQ(due.size(), 4u);
    EXPECT_EQ(due[0].title, "first");
    EXPECT_EQ(due[1].text.size(), size_t(ServiceStore::kMaxTextChars));
    EXPECT_EQ(store.Due(1000).size(), size_t(ServiceStore::kMaxRows));
}

TEST_F(ServiceStoreTest, ANotificationScheduledAgainWhilePendingIsKeptOnce) {
    ServiceStore store(dir);
    const int64_t first = store.AddNotification({0, "c", "reminder", "come back", 100});
    // Same channel, title and text count as the same reminder: the first id comes back, no row is
    // added and the time stays 100, not 160.
    EXPECT_EQ(store.AddNotification({0, "c", "reminder", "come back", 160}), first);
    EXPECT_EQ(store.PendingNotifications(), 1);
    EXPECT_EQ(store.EarliestFireTime(), 100);
    EXPECT_NE(store.AddNotification({0, "c", "reminder", "other text", 100}), first);
    store.RemoveNotification(first);
    EXPECT_NE(store.AddNotification({0, "c", "reminder", "come back", 200}), first)
        << "once shown, the same reminder may be scheduled again";
}
