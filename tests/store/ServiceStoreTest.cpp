#include "store/ServiceStore.h"
#include "platform/Log.h"
#include "store/KilledWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {
class ServiceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("hueroll_store_" + std::to_string(std::random_device{}()));
        Log::SetSink([this](std::string_view line) { log.emplace_back(line); });
    }
    void TearDown() override {
        Log::SetSink({});
        std::filesystem::remove_all(dir);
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
    EXPECT_EQ(store.EarliestFireTime(), std::numeric_limits<int64_t>::max());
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
        const int32_t reported = KillAfterReports(reports, [this](const CommitReport& report) {
            ServiceStore store(dir);
            const auto scores = store.Scores("b");
            for (int32_t score = scores.empty() ? 1 : int32_t(scores[0].score) + 1;; ++score) {
                store.KeepBest("b", "You", score);
                report(score);
            }
        });
        ASSERT_GT(reported, stored) << "the child quit before it was killed";

        const ServiceStore store(dir);
        const auto scores = store.Scores("b");
        ASSERT_EQ(scores.size(), 1u);
        EXPECT_GE(scores[0].score, reported);
        EXPECT_LE(scores[0].score, reported + 1) << "only the unreported last score may be extra";
        EXPECT_TRUE(log.empty());
        stored = int32_t(scores[0].score);
    }
}
