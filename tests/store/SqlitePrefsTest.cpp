#include "store/SqlitePrefs.h"

#include "platform/Log.h"
#include "store/FaultVfs.h"
#include "store/KilledWriter.h"
#include "store/StoreFolderTest.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
using Pairs = std::vector<std::pair<std::string, int32_t>>;

std::vector<unsigned char> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::vector<unsigned char>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

uint32_t BigEndian32(const std::vector<unsigned char>& bytes, size_t at) {
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 |
           uint32_t(bytes[at + 2]) << 8 | uint32_t(bytes[at + 3]);
}

// Transactions in the write-ahead log: every transaction ends with exactly one frame that
// carries the database size (frames of older log generations have other salts).
int CommitsInWal(const fs::path& wal) {
    const std::vector<unsigned char> bytes = ReadBytes(wal);
    if (bytes.size() < 32) {
        return 0;
    }
    const size_t frameSize = 24 + BigEndian32(bytes, 8);
    int commits = 0;
    for (size_t at = 32; at + frameSize <= bytes.size(); at += frameSize) {
        const bool current = BigEndian32(bytes, at + 8) == BigEndian32(bytes, 16) &&
                             BigEndian32(bytes, at + 12) == BigEndian32(bytes, 20);
        if (!current) {
            break;
        }
        commits += BigEndian32(bytes, at + 4) != 0 ? 1 : 0;
    }
    return commits;
}

// A second connection, as a hand editor or a crash-recovering reader would use.
class RawDb {
public:
    explicit RawDb(const fs::path& file) { sqlite3_open(file.c_str(), &db); }
    ~RawDb() { sqlite3_close(db); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    int64_t QueryInt(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
        const int64_t value = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
        sqlite3_finalize(stmt);
        return value;
    }
    int Exec(const std::string& sql) {
        return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }
    // Committed rows, sorted by key.
    Pairs Rows() {
        Pairs rows;
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, value FROM prefs ORDER BY key", -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                              sqlite3_column_int(stmt, 1));
        }
        sqlite3_finalize(stmt);
        return rows;
    }

private:
    sqlite3* db = nullptr;
};

// Enough keys for the table and its index to span several pages.
void FillStore(const fs::path& dir) {
    SqlitePrefs prefs(dir);
    for (int i = 0; i < 400; ++i) {
        prefs.SetInt("key" + std::to_string(i), i);
    }
}

// Fills a store, closes it, then lets `edit` change one leaf page of the b-tree `tree`.
void EditPage(const fs::path& file, const char* tree,
              void (*edit)(unsigned char* page, size_t size)) {
    FillStore(file.parent_path());
    size_t pageSize = 0;
    int64_t pageNumber = 0;
    {
        RawDb raw(file);
        pageSize = size_t(raw.QueryInt("PRAGMA page_size"));
        pageNumber = raw.QueryInt(
            std::string("SELECT pageno FROM dbstat WHERE pagetype = 'leaf' AND name = '") + tree +
            "' ORDER BY pageno LIMIT 1");
    }
    ASSERT_GT(pageNumber, 1);
    std::vector<unsigned char> bytes = ReadBytes(file);
    ASSERT_GE(bytes.size(), size_t(pageNumber) * pageSize);
    edit(bytes.data() + (pageNumber - 1) * pageSize, pageSize);
    WriteBytes(file, bytes);
}

class SqlitePrefsTest : public StoreFolderTest {
protected:
    fs::path File() const { return dir / "prefs.sqlite3"; }
    std::vector<fs::path> MovedAside() const {
        std::vector<fs::path> moved;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("prefs.sqlite3.unreadable-") && !name.ends_with("-wal") &&
                !name.ends_with("-shm")) {
                moved.push_back(entry.path());
            }
        }
        return moved;
    }
};

TEST_F(SqlitePrefsTest, EveryCommitPointPersistsBeforeTheStoreCloses) {
    struct Case {
        const char* name;
        void (*commit)(SqlitePrefs&);
    };
    const Case cases[] = {
        {"EndFrame", [](SqlitePrefs& prefs) { prefs.EndFrame(); }},
        {"Flush", [](SqlitePrefs& prefs) { prefs.Flush(); }},
        {"Commit", [](SqlitePrefs& prefs) { prefs.Commit(); }},
    };
    const Pairs expected = {{"Skin", 7},
                            {"coins", std::numeric_limits<int32_t>::max()},
                            {"low", std::numeric_limits<int32_t>::min()},
                            {"skin", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        {
            SqlitePrefs prefs(dir);
            ASSERT_TRUE(prefs.Persistent());
            prefs.SetInt("coins", 5);
            prefs.EndFrame();
            for (const auto& [key, value] : expected) {
                prefs.SetInt(key, value);
            }
            c.commit(prefs);
            EXPECT_EQ(RawDb(File()).Rows(), expected);
        }
        SqlitePrefs reopened(dir);
        EXPECT_EQ(reopened.All(), expected);
        EXPECT_EQ(reopened.GetInt("Skin"), 7);
        EXPECT_EQ(reopened.GetInt("skin"), -1);
    }
    EXPECT_TRUE(logLines.empty());
}

TEST_F(SqlitePrefsTest, DestructorCommitsTheLastWrites) {
    {
        SqlitePrefs prefs(dir);
        prefs.SetInt("best", 12);
    }
    SqlitePrefs reopened(dir);
    EXPECT_EQ(reopened.All(), (Pairs{{"best", 12}}));
}

TEST_F(SqlitePrefsTest, ReadsWriteNothing) {
    {
        SqlitePrefs prefs(dir);
        const int opened = CommitsInWal(dir / "prefs.sqlite3-wal");
        EXPECT_EQ(prefs.GetInt("score", 9), 9);
        EXPECT_EQ(prefs.GetInt("coins"), 0);
        EXPECT_FALSE(prefs.HasKey("score"));
        EXPECT_FALSE(prefs.HasKey("coins"));
        prefs.EndFrame();
        prefs.Flush();
        EXPECT_EQ(CommitsInWal(dir / "prefs.sqlite3-wal"), opened);
    }
    SqlitePrefs reopened(dir);
    EXPECT_TRUE(reopened.All().empty());
}

TEST_F(SqlitePrefsTest, OneFrameIsOneTransaction) {
    SqlitePrefs prefs(dir);
    const fs::path wal = dir / "prefs.sqlite3-wal";
    RawDb reader(File());
    const int opened = CommitsInWal(wal);
    for (int i = 0; i < 5; ++i) {
        prefs.SetInt("key" + std::to_string(i), i);
    }
    prefs.SetInt("key0", 10);
    EXPECT_TRUE(reader.Rows().empty()) << "written before the end of the frame";
    prefs.EndFrame();
    EXPECT_EQ(CommitsInWal(wal), opened + 1);
    EXPECT_EQ(reader.Rows().size(), 5u);
    EXPECT_EQ(reader.Rows().front(), (std::pair<std::string, int32_t>{"key0", 10}));

    prefs.EndFrame();
    prefs.SetInt("key1", 1); // same value as stored: nothing to commit
    prefs.EndFrame();
    EXPECT_EQ(CommitsInWal(wal), opened + 1);

    prefs.SetInt("key1", 11);
    prefs.SetInt("extra", 3);
    prefs.EndFrame();
    EXPECT_EQ(CommitsInWal(wal), opened + 2);
    EXPECT_EQ(reader.Rows().size(), 6u);
}

TEST_F(SqlitePrefsTest, UnreadableStoreIsMovedAsideAndReplaced) {
    struct Case {
        const char* name;
        void (*spoil)(const fs::path& file);
    };
    const Case cases[] = {
        {"garbage bytes",
         [](const fs::path& file) { WriteBytes(file, std::vector<unsigned char>(5000, 0xA5)); }},
        {"garbage beside a journal of a few pages",
         [](const fs::path& file) {
             FillStore(file.parent_path());
             const fs::path wal = file.string() + "-wal";
             std::vector<unsigned char> journal;
             {
                 SqlitePrefs prefs(file.parent_path());
                 prefs.SetInt("key7", -7);
                 prefs.EndFrame();
                 journal = ReadBytes(wal);
             }
             WriteBytes(file, std::vector<unsigned char>(ReadBytes(file).size(), 0xA5));
             WriteBytes(wal, journal);
         }},
        {"prefs table of another shape",
         [](const fs::path& file) {
             RawDb(file).Exec("CREATE TABLE prefs(name TEXT, amount REAL, note TEXT)");
         }},
        {"table page with a broken header",
         [](const fs::path& file) {
             EditPage(file, "prefs", [](unsigned char* page, size_t) { std::fill_n(page, 8, 0); });
         }},
        {"index out of step with its table",
         [](const fs::path& file) {
             EditPage(file, "sqlite_autoindex_prefs_1", [](unsigned char* page, size_t size) {
                 for (unsigned char* at = page; at + 3 <= page + size; ++at) {
                     if (std::equal(at, at + 3, "key")) {
                         at[2] = 'z';
                     }
                 }
             });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.spoil(File());
        const std::vector<unsigned char> spoiled = ReadBytes(File());
        const std::vector<unsigned char> spoiledWal = ReadBytes(dir / "prefs.sqlite3-wal");
        logLines.clear();
        {
            SqlitePrefs prefs(dir);
            EXPECT_TRUE(prefs.Persistent());
            EXPECT_TRUE(prefs.All().empty());
            prefs.SetInt("coins", 150);
        }
        const std::vector<fs::path> moved = MovedAside();
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(ReadBytes(moved[0]), spoiled) << "changed before it was moved";
        EXPECT_EQ(ReadBytes(moved[0].string() + "-wal"), spoiledWal);
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_NE(logLines[0].find(moved[0].string()), std::string::npos) << logLines[0];

        SqlitePrefs reopened(dir);
        EXPECT_EQ(reopened.All(), (Pairs{{"coins", 150}}));
        EXPECT_EQ(MovedAside().size(), 1u);
        EXPECT_EQ(logLines.size(), 1u);
    }
}

TEST_F(SqlitePrefsTest, BadRowsReadAsAbsentAndCanBeOverwritten) {
    {
        SqlitePrefs prefs(dir);
        prefs.SetInt("ok", 7);
    }
    ASSERT_EQ(RawDb(File()).Exec("INSERT INTO prefs VALUES ('big', 5000000000), "
                                 "('small', -2147483649), ('text', 'abc'), ('real', 2.5), "
                                 "('blob', x'0102'), (x'41', 1)"),
              SQLITE_OK);
    {
        SqlitePrefs prefs(dir);
        EXPECT_EQ(prefs.All(), (Pairs{{"ok", 7}}));
        EXPECT_EQ(prefs.GetInt("big", -5), -5);
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_NE(logLines[0].find("ignored 6"), std::string::npos) << logLines[0];
        prefs.SetInt("text", 3);
    }
    SqlitePrefs reopened(dir);
    EXPECT_EQ(reopened.All(), (Pairs{{"ok", 7}, {"text", 3}}));
    EXPECT_TRUE(MovedAside().empty());
}

TEST_F(SqlitePrefsTest, UnwritableFolderLogsAndKeepsValuesInMemory) {
    // A regular file where a folder should be: root cannot write there either.
    WriteBytes(dir / "blocker", {'x'});
    const fs::path dataDir = dir / "blocker" / "data";
    SqlitePrefs prefs(dataDir);
    EXPECT_FALSE(prefs.Persistent());
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find(dataDir.string()), std::string::npos) << logLines[0];

    prefs.SetInt("coins", 40);
    prefs.EndFrame();
    prefs.SetInt("coins", 41);
    prefs.Flush();
    prefs.Commit();
    EXPECT_EQ(prefs.GetInt("coins"), 41);
    EXPECT_EQ(prefs.All(), (Pairs{{"coins", 41}}));
    EXPECT_EQ(logLines.size(), 1u);
}

TEST_F(SqlitePrefsTest, AStoreThatCanBeReadButNotWrittenShowsItsValuesAndPlaysOnUnsaved) {
    struct Case {
        const char* name;
        void (*breakIt)(const fs::path& dir);
        // A full disk lets the store open; its first commit says so.
        const char* firstLine;
    };
    const Case cases[] = {
        {"journal is a folder",
         [](const fs::path& d) { fs::create_directory(d / "prefs.sqlite3-wal"); }, "unsaved"},
        {"read-only file", [](const fs::path&) { FaultVfs::OpenReadOnly(true); }, "unsaved"},
        {"disk full at open", [](const fs::path&) { FaultVfs::FailWrites(true); }, "commit failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        logLines.clear();
        {
            SqlitePrefs prefs(dir);
            prefs.SetInt("best", 37);
            prefs.SetInt("coins", 900);
        }
        const std::vector<unsigned char> before = ReadBytes(File());
        FaultVfs vfs;
        c.breakIt(dir);
        {
            SqlitePrefs prefs(dir);
            EXPECT_EQ(prefs.GetInt("best"), 37);
            EXPECT_EQ(prefs.GetInt("coins"), 900);
            prefs.SetInt("coins", 901);
            prefs.EndFrame();
            prefs.EndFrame();
            EXPECT_EQ(prefs.GetInt("coins"), 901);
            ASSERT_EQ(logLines.size(), 1u);
            EXPECT_NE(logLines[0].find(c.firstLine), std::string::npos) << logLines[0];
        }
        EXPECT_TRUE(MovedAside().empty());
        EXPECT_EQ(ReadBytes(File()), before);
    }
}

TEST_F(SqlitePrefsTest, AFailedCommitKeepsEveryChangeUntilACommitSucceeds) {
    FaultVfs vfs;
    {
        SqlitePrefs prefs(dir);
        prefs.SetInt("played", 1);
        prefs.EndFrame();
        FaultVfs::FailWrites(true);
        for (int32_t played = 2; played <= 50; ++played) {
            prefs.SetInt("played", played);
            prefs.SetInt("coins", 20 * played);
            prefs.EndFrame();
        }
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_NE(logLines[0].find("commit failed"), std::string::npos) << logLines[0];
        FaultVfs::FailWrites(false);
        // No new change in this frame: the retry alone must carry the last 49 frames.
        prefs.EndFrame();
        RawDb raw(File());
        EXPECT_EQ(raw.Rows(), (Pairs{{"coins", 1000}, {"played", 50}}));
        EXPECT_EQ(logLines.size(), 1u) << "a successful retry is silent";

        FaultVfs::FailWrites(true);
        prefs.SetInt("played", 51);
    }
    ASSERT_EQ(logLines.size(), 3u);
    EXPECT_NE(logLines[2].find("last commit failed"), std::string::npos) << logLines[2];
    FaultVfs::FailWrites(false);
    EXPECT_EQ(SqlitePrefs(dir).GetInt("played"), 50);
}

TEST_F(SqlitePrefsTest, AJournalThatFillsTheDiskIsEmptiedAndTheCommitGoesThrough) {
    FaultVfs vfs;
    {
        SqlitePrefs prefs(dir);
        // Room for two journals of the bounded size only: without emptying it, every commit
        // after the first few would fail for the rest of the session.
        FaultVfs::LimitDisk(FaultVfs::Used() + 128 * 1024);
        for (int32_t played = 1; played <= 600; ++played) {
            prefs.SetInt("played", played);
            prefs.SetInt("key" + std::to_string(played % 50), played);
            prefs.EndFrame();
        }
        EXPECT_EQ(RawDb(File()).QueryInt("SELECT value FROM prefs WHERE key = 'played'"), 600);
        EXPECT_LE(fs::file_size(dir / "prefs.sqlite3-wal"), 128u * 1024u);
    }
    ASSERT_TRUE(logLines.empty()) << logLines.size() << " lines, the first: " << logLines[0];
}

TEST_F(SqlitePrefsTest, KilledProcessKeepsEveryCommittedFrame) {
    // Reports read before the kill: each lands at another point of the commit cycle.
    const int reportsBeforeKill[] = {1, 37, 250, 613};
    int32_t stored = 0;
    for (const int reports : reportsBeforeKill) {
        SCOPED_TRACE(reports);
        const int32_t reported = KillAfterReports(reports, [this](const CommitReport& report) {
            SqlitePrefs prefs(dir);
            if (!prefs.Persistent()) {
                return;
            }
            for (int32_t frame = prefs.GetInt("frame") + 1;; ++frame) {
                prefs.SetInt("frame", frame);
                prefs.SetInt("coins", frame);
                prefs.EndFrame();
                report(frame);
            }
        });
        ASSERT_GT(reported, stored) << "the child quit before it was killed";

        SqlitePrefs prefs(dir);
        EXPECT_TRUE(prefs.Persistent());
        EXPECT_TRUE(logLines.empty());
        EXPECT_TRUE(MovedAside().empty());
        const int32_t frame = prefs.GetInt("frame");
        EXPECT_GE(frame, reported);
        EXPECT_LE(frame, reported + 1) << "only the unreported last frame may be extra";
        EXPECT_EQ(prefs.GetInt("coins"), frame) << "a frame was committed in parts";
        stored = frame;
    }
}
} // namespace
