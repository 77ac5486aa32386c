/*
 * Tests what is special to the preferences store kept in a SQLite file: damaged files, odd rows,
 * read-only and full disks, and a process killed mid-work. Helpers damage a closed file byte by
 * byte or through RawDb, and FaultVfs makes writes fail. Tests then open SqlitePrefs on the same
 * folder and check the values it shows, the files left there or the log lines gathered by the
 * fixture. Many stores sit in blocks of their own, because the destructor commits and closes,
 * which often has to happen before a file is read or changed.
 */
#include "store/SqlitePrefs.h"

#include "platform/Log.h"
#include "store/FaultVfs.h"
#include "store/KilledWriter.h"
#include "store/RawDb.h"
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

// A missing file gives an empty vector, so two absent journals compare as equal.
std::vector<unsigned char> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::vector<unsigned char>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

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
        // The page is found through SQLite's dbstat table, which a build has to include. This
        // connection closes before the bytes are read.
        RawDb raw(file);
        pageSize = size_t(raw.QueryInt("PRAGMA page_size"));
        pageNumber = raw.QueryInt(
            std::string("SELECT pageno FROM dbstat WHERE pagetype = 'leaf' AND name = '") + tree +
            "' ORDER BY pageno LIMIT 1");
    }
    // Page 1 holds the file header and the schema and must stay whole. A query without a result
    // gives 0, so that stops the edit here too.
    ASSERT_GT(pageNumber, 1);
    std::vector<unsigned char> bytes = ReadBytes(file);
    ASSERT_GE(bytes.size(), size_t(pageNumber) * pageSize);
    // SQLite counts pages from 1: page 3 of 4096 bytes each starts at byte 8192.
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
                 // Copied while the store is open, as closing the last connection empties the
                 // journal into the main file and deletes it.
                 journal = ReadBytes(wal);
             }
             // The main file keeps its size but none of its content, and the journal goes back
             // beside it with the key7 commit in it.
             WriteBytes(file, std::vector<unsigned char>(ReadBytes(file).size(), 0xA5));
             WriteBytes(wal, journal);
         }},
        {"prefs table of another shape",
         [](const fs::path& file) {
             RawDb(file).Exec("CREATE TABLE prefs(name TEXT, amount REAL, note TEXT)");
         }},
        {"table page with a broken header",
         [](const fs::path& file) {
             // A leaf page's header is these eight bytes; its first, the page type, has no valid
             // value 0.
             EditPage(file, "prefs", [](unsigned char* page, size_t) { std::fill_n(page, 8, 0); });
         }},
        {"index out of step with its table",
         [](const fs::path& file) {
             // Turns key7 into kez7 inside the index SQLite made for the key column, leaving the
             // page's structure intact. The table still says key7, so the damage appears when
             // index and table are compared. The loop bound keeps all three bytes within the page.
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
        // Taken before the store opens, to prove the moved copies are the bytes as found. The
        // journal copy is empty in the cases without one.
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
    // Six rows that SQLite accepts and the store passes over: two integers outside int32_t (the
    // second is one below its minimum), three values of other types, and a blob as key.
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
        // Writing replaces the bad row of that key; the five others stay in the file unseen.
        prefs.SetInt("text", 3);
    }
    SqlitePrefs reopened(dir);
    EXPECT_EQ(reopened.All(), (Pairs{{"ok", 7}, {"text", 3}}));
    EXPECT_TRUE(MovedAside().empty());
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
            // A second frame with the change still unsaved must not add a second line.
            prefs.EndFrame();
            EXPECT_EQ(prefs.GetInt("coins"), 901);
            ASSERT_EQ(logLines.size(), 1u);
            EXPECT_NE(logLines[0].find(c.firstLine), std::string::npos) << logLines[0];
        }
        EXPECT_TRUE(MovedAside().empty());
        EXPECT_EQ(ReadBytes(File()), before);
    }
}

TEST_F(SqlitePrefsTest, ALastCommitThatFailsAtExitSaysHowManyValuesWereNotSaved) {
    FaultVfs vfs;
    {
        SqlitePrefs prefs(dir);
        prefs.SetInt("played", 50);
        prefs.EndFrame();
        FaultVfs::FailWrites(true);
        // Two keys change with no frame ended, so the destructor's commit is the one that fails
        // and its line counts 2. The 50 committed before stays.
        prefs.SetInt("played", 51);
        prefs.SetInt("coins", 3);
    }
    ASSERT_EQ(logLines.size(), 2u);
    EXPECT_NE(logLines[1].find("last commit failed; 2 changed values"), std::string::npos)
        << logLines[1];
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
        // With 4096-byte pages, 128 KiB holds 31 log frames of 4120 bytes, while 600 commits write
        // at least 600, so the journal has to be emptied many times over.
        for (int32_t played = 1; played <= 600; ++played) {
            prefs.SetInt("played", played);
            prefs.SetInt("key" + std::to_string(played % 50), played);
            prefs.EndFrame();
        }
        EXPECT_EQ(RawDb(File()).QueryInt("SELECT value FROM prefs WHERE key = 'played'"), 600);
        EXPECT_LE(fs::file_size(dir / "prefs.sqlite3-wal"), 128u * 1024u);
    }
    // The message is evaluated only when the assertion fails, so logLines[0] is not read while the
    // list is empty.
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
            // Returning ends the child without a signal, so the result is -1 and the assertion
            // below fails.
            if (!prefs.Persistent()) {
                return;
            }
            // Continues after the last stored frame; a new store reads 0 and starts at 1.
            for (int32_t frame = prefs.GetInt("frame") + 1;; ++frame) {
                prefs.SetInt("frame", frame);
                // Both keys get the same number, so a frame committed in parts would leave them
                // different.
                prefs.SetInt("coins", frame);
                prefs.EndFrame();
                report(frame);
            }
        });
        ASSERT_GT(reported, stored) << "the child quit before it was killed";

        // Opens what the killed child left, journal included; no line may be logged and nothing
        // moved aside, since a kill is not damage.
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
