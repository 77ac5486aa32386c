// Both stores on one small disk, as on a phone with little room left: their journals stay small
// enough for both to keep saving, and a disk with truly no room is said once and left behind
// as soon as there is room again.
#include "store/FaultVfs.h"
#include "store/RawDb.h"
#include "store/ServiceStore.h"
#include "store/SqlitePrefs.h"
#include "store/StoreFolderTest.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {
using Pairs = std::vector<std::pair<std::string, int32_t>>;

class FullDiskTest : public StoreFolderTest {
protected:
    // One frame of play: a few preferences and a score, as a game over writes them.
    void Frame(SqlitePrefs& prefs, ServiceStore& services) {
        ++played;
        prefs.SetInt("played", played);
        prefs.SetInt("key" + std::to_string(played % 40), played);
        prefs.EndFrame();
        services.KeepBest("board", "You", played);
    }

    int32_t played = 0;
};
} // namespace

TEST_F(FullDiskTest, BothStoresKeepSavingOnADiskWithRoomForThemButNotForLargeJournals) {
    FaultVfs vfs;
    FaultVfs::LimitDisk(512 * 1024);
    for (int session = 0; session < 2; ++session) {
        SqlitePrefs prefs(dir);
        ServiceStore services(dir);
        for (int frame = 0; frame < 1500; ++frame) {
            Frame(prefs, services);
        }
        EXPECT_LE(FaultVfs::Used(), 512 * 1024);
    }
    EXPECT_TRUE(logLines.empty()) << logLines.size() << " lines, the first: " << logLines[0];
    FaultVfs::LimitDisk(0);
    EXPECT_EQ(SqlitePrefs(dir).GetInt("played"), played);
    const auto scores = ServiceStore(dir).Scores("board");
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].score, played);
}

TEST_F(FullDiskTest, ADiskWithNoRoomAtAllIsSaidOnceAndSavingResumesWhenRoomComes) {
    FaultVfs vfs;
    SqlitePrefs prefs(dir);
    ServiceStore services(dir);
    Frame(prefs, services);
    // Not a byte more: the new keys need pages the disk cannot give.
    FaultVfs::LimitDisk(FaultVfs::Used());
    for (int key = 0; key < 300; ++key) {
        prefs.SetInt("new key " + std::to_string(key), key);
        Frame(prefs, services);
    }
    ASSERT_EQ(logLines.size(), 2u);
    EXPECT_NE(logLines[0].find("saved preferences: commit failed"), std::string::npos)
        << logLines[0];
    EXPECT_NE(logLines[1].find("local services: cannot save"), std::string::npos) << logLines[1];

    FaultVfs::LimitDisk(0);
    Frame(prefs, services);
    EXPECT_EQ(logLines.size(), 2u);
    const SqlitePrefs reopened(dir);
    EXPECT_EQ(reopened.GetInt("played"), played);
    EXPECT_EQ(reopened.GetInt("new key 299"), 299);
    EXPECT_EQ(ServiceStore(dir).Scores("board")[0].score, played);
}

TEST_F(FullDiskTest, AStoreOpenedOnAFullDiskSaysSoOnceAndSavesWhenThereIsRoom) {
    FaultVfs vfs;
    {
        SqlitePrefs prefs(dir);
        prefs.SetInt("played", 4);
    }
    // Not a byte for the journal and its index a store needs to open.
    FaultVfs::LimitDisk(FaultVfs::Used());
    SqlitePrefs prefs(dir);
    EXPECT_FALSE(prefs.Persistent());
    EXPECT_EQ(prefs.GetInt("played"), 4) << "what it holds is shown";
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("until the disk has room"), std::string::npos) << logLines[0];
    for (int32_t played = 5; played <= 200; ++played) {
        prefs.SetInt("played", played);
        prefs.EndFrame();
    }
    FaultVfs::LimitDisk(0);
    for (int frame = 0; frame < 60; ++frame) {
        prefs.EndFrame();
    }
    EXPECT_TRUE(prefs.Persistent());
    EXPECT_EQ(RawDb(dir / "prefs.sqlite3").Rows(), (Pairs{{"played", 200}}));
    EXPECT_EQ(logLines.size(), 1u);
}
