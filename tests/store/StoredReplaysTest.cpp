// Replays kept in both stores: they commit in the same transaction (SQLite) or the same item
// write (the browser) as the values set in their frame, and read back after a reopen.
#include "StoreFolderTest.h"
#include "store/SqlitePrefs.h"
#include "store/WebPrefs.h"

#include <sqlite3.h>

#include <map>

namespace {
// The 0 and the 255 check that a replay is kept as raw bytes: a store that took it for text could
// stop at the 0. The lengths differ, 7 against 3, so a length alone tells which of the two was
// committed.
const std::vector<uint8_t> kBest = {'H', 'R', 'P', 1, 0, 255, 7};
const std::vector<uint8_t> kLast = {9, 8, 7};

// What another connection sees committed: the best score and the best replay's length.
std::pair<int64_t, int64_t> Committed(const std::filesystem::path& file) {
    // A connection of its own sees none of the store's open transaction, only what has been
    // committed.
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // -1 stays where a query finds no row or cannot be prepared, as when the table does not exist,
    // so "nothing committed" differs from a stored 0.
    std::pair<int64_t, int64_t> seen{-1, -1};
    for (auto [sql, out] :
         {std::pair{"SELECT value FROM prefs WHERE key = 'best'", &seen.first},
          std::pair{"SELECT length(bytes) FROM replays WHERE name = 'best'", &seen.second}}) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            *out = sqlite3_column_int64(stmt, 0);
        }
        // Each statement is finalized before the close, since sqlite3_close refuses a connection
        // that still has one. After a failed prepare the pointer is null, which finalize accepts.
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return seen;
}

// Holds the items in memory and counts the writes, so a test can tell one write for a whole frame
// from one write for each value. It is declared outside the scope of the store under test, so its
// items are still there for the reopen.
class MapStorage : public PrefsStorage {
public:
    bool Available() const override { return true; }
    std::optional<std::string> Read(std::string_view name) const override {
        const auto it = items.find(std::string(name));
        return it == items.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    bool Write(std::string_view name, std::string_view text) override {
        ++writes;
        items[std::string(name)] = std::string(text);
        return true;
    }
    std::map<std::string, std::string> items;
    int writes = 0;
};
} // namespace

using StoredReplaysTest = StoreFolderTest;

TEST_F(StoredReplaysTest, SqliteCommitsAReplayWithTheValuesOfItsFrame) {
    const auto file = dir / "prefs.sqlite3";
    {
        SqlitePrefs prefs(dir);
        prefs.SetInt("best", 12);
        prefs.PutReplay("best", kBest);
        prefs.PutReplay("last", kLast);
        // Both are still -1: the value and the replays wait for EndFrame, then appear together as
        // 12 and 7.
        EXPECT_EQ(Committed(file), std::make_pair(int64_t(-1), int64_t(-1)));
        prefs.EndFrame();
        EXPECT_EQ(Committed(file), std::make_pair(int64_t(12), int64_t(kBest.size())));
        // A replay alone is a change to commit too.
        prefs.PutReplay("best", kLast);
        prefs.Flush();
        EXPECT_EQ(Committed(file), std::make_pair(int64_t(12), int64_t(kLast.size())));
        // No EndFrame or Flush follows, so only closing the store at the end of this scope can
        // commit it. The reopened store must read these 7 bytes, not the 3 flushed above.
        prefs.PutReplay("best", kBest);
    }
    const SqlitePrefs reopened(dir);
    EXPECT_EQ(reopened.GetReplay("best"), kBest);
    EXPECT_EQ(reopened.GetReplay("last"), kLast);
    EXPECT_TRUE(reopened.GetReplay("none").empty());
    EXPECT_TRUE(logLines.empty());
}

TEST_F(StoredReplaysTest, ASqliteStoreFromBeforeReplaysOpensWithNone) {
    {
        sqlite3* db = nullptr;
        sqlite3_open((dir / "prefs.sqlite3").c_str(), &db);
        // Only the prefs table is made, so the store has to cope with a missing replays table when
        // it opens.
        sqlite3_exec(db,
                     "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                     "INSERT INTO prefs VALUES('best', 30)",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    SqlitePrefs prefs(dir);
    EXPECT_EQ(prefs.GetInt("best"), 30);
    EXPECT_TRUE(prefs.GetReplay("best").empty());
    prefs.PutReplay("best", kBest);
    prefs.Flush();
    // The old value 30 is untouched and the replay's 7 bytes are committed, so the table was added
    // beside the existing data.
    EXPECT_EQ(Committed(dir / "prefs.sqlite3"), std::make_pair(int64_t(30), int64_t(kBest.size())));
    EXPECT_TRUE(logLines.empty()) << logLines.front();
}

TEST_F(StoredReplaysTest, TheBrowserStoreWritesAReplayInTheItemOfItsFrame) {
    MapStorage storage;
    {
        WebPrefs prefs(storage);
        prefs.SetInt("best", 12);
        prefs.PutReplay("best", kBest);
        prefs.PutReplay("last", kLast);
        EXPECT_EQ(storage.writes, 0);
        prefs.EndFrame();
        EXPECT_EQ(storage.writes, 1);
        // Values are written as number then key, replays as name then two hex digits a byte: 1
        // becomes 01 and 255 becomes ff, so the 7 bytes of kBest take 14 digits.
        EXPECT_EQ(storage.items[std::string(WebPrefs::kItemName)],
                  "hueroll-prefs 1\n12 best\nreplay best 4852500100ff07\nreplay last 090807\n");
        // Spaces separate the parts of a line, so a name with a space could not be read back. It
        // is refused and leaves nothing to write, hence the count stays 1 after the next EndFrame.
        prefs.PutReplay("bad name", kLast);
        prefs.EndFrame();
        EXPECT_EQ(storage.writes, 1);
    }
    // A line of odd hex is one ignored line; the rest reads back.
    storage.items[std::string(WebPrefs::kItemName)] += "replay broken 0g\n";
    const WebPrefs reopened(storage);
    EXPECT_EQ(reopened.GetReplay("best"), kBest);
    EXPECT_EQ(reopened.GetReplay("last"), kLast);
    EXPECT_TRUE(reopened.GetReplay("broken").empty());
    EXPECT_EQ(reopened.GetInt("best"), 12);
}
