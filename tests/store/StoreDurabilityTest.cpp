// Both stores, made new or opened again: a clean close leaves everything on the disk, and no
// write to a database runs ahead of its journal, so a power cut after exit loses nothing and one
// during play tears nothing.
#include "store/FaultVfs.h"
#include "store/ServiceStore.h"
#include "store/SqlitePrefs.h"
#include "store/StoreFolderTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

class StoreDurabilityTest : public StoreFolderTest {};

struct Session {
    const char* name;
    // Plays a session on the store in `dir`: a few commits, then a clean close.
    std::function<void(const fs::path& dir, int session)> play;
    // The value the last session left.
    std::function<int64_t(const fs::path& dir)> read;
};
} // namespace

TEST_F(StoreDurabilityTest, ACleanCloseIsOnDiskAndNoDatabaseWriteRunsAheadOfItsJournal) {
    const Session stores[] = {
        {"prefs",
         [](const fs::path& at, int session) {
             SqlitePrefs prefs(at);
             for (int frame = 1; frame <= 20; ++frame) {
                 prefs.SetInt("played", session * 100 + frame);
                 prefs.EndFrame();
             }
         },
         [](const fs::path& at) { return int64_t(SqlitePrefs(at).GetInt("played")); }},
        {"services",
         [](const fs::path& at, int session) {
             ServiceStore store(at);
             store.PutChannel("c", "Channel", "");
             for (int run = 1; run <= 20; ++run) {
                 store.KeepBest("b", "You", session * 100 + run);
             }
         },
         [](const fs::path& at) { return ServiceStore(at).Scores("b").at(0).score; }},
    };
    for (const Session& store : stores) {
        fs::remove_all(dir);
        // The first session makes the store; the second opens it again.
        for (const int session : {1, 2}) {
            SCOPED_TRACE(std::string(store.name) + " session " + std::to_string(session));
            {
                FaultVfs vfs;
                store.play(dir, session);
                EXPECT_TRUE(FaultVfs::SyncedInOrder());
            }
            EXPECT_EQ(store.read(dir), session * 100 + 20);
        }
    }
    EXPECT_TRUE(logLines.empty()) << logLines.front();
}
