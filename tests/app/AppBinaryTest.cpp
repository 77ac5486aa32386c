// The game binary against what a hostile or careless environment gives it: a second instance
// on the same data folder, odd saved keys, huge arguments.
#include "store/DataDirLock.h"
#include "store/SqlitePrefs.h"
#include "support/GameProcess.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {
namespace fs = std::filesystem;

// Adds nothing to its base and exists so that these tests run under a suite name of their own. The
// folder `dir` and the helpers RunGame, DataDir and Dump are inherited.
class AppBinaryTest : public GameProcessTest {};
} // namespace

TEST_F(AppBinaryTest, ASecondInstanceOnTheSameDataFolderSaysSoAndDoesNotStart) {
    {
        // Held until the inner scope closes. The next check asks again from this same process, so
        // a lock that one process could take twice would fail here.
        const DataDirLock first(dir);
        ASSERT_EQ(first.GetStatus(), DataDirLock::Status::Held);
        EXPECT_EQ(DataDirLock(dir).GetStatus(), DataDirLock::Status::TakenByAnother);
        // Same arguments as the later run, so only the held lock can explain the different exit
        // code.
        const Outcome second =
            RunGame("--headless --autoplay --die-at 1 --frames 600 --dump-prefs " + DataDir());
        EXPECT_EQ(second.code, 1);
        EXPECT_EQ(second.out, "hueroll: the data folder " + dir.string() +
                                  " is in use by another instance of the game\n");
    }
    // Once the first has gone, the folder is free again.
    const Outcome later =
        RunGame("--headless --autoplay --die-at 1 --frames 600 --dump-prefs " + DataDir());
    EXPECT_EQ(later.code, 0) << later.out;
    // One run, one count: had the refused instance played as well, this would read higher.
    EXPECT_EQ(Dump(later.out)["played"], 1);
}

TEST_F(AppBinaryTest, ALockThatCannotBeOpenedRefusesAsAHeldOneDoes) {
    // A directory standing where the lock file belongs cannot be opened for writing, whatever
    // rights the test runs with.
    fs::create_directories(dir / "lock");
    EXPECT_EQ(DataDirLock(dir).GetStatus(), DataDirLock::Status::TakenByAnother);
    const Outcome refused = RunGame("--headless --frames 10 " + DataDir());
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.out, "hueroll: the data folder " + dir.string() +
                               " is in use by another instance of the game\n");
    // The refusal has to come before the store is opened, or a second instance could touch the
    // saves.
    EXPECT_FALSE(fs::exists(dir / "prefs.sqlite3"));
}

TEST_F(AppBinaryTest, DumpPrefsEscapesKeysThatAreNotPrintable) {
    {
        SqlitePrefs store(dir);
        // The explicit lengths, 10 and 7, matter for the key with a NUL inside: without one the
        // string would end at "nul".
        store.SetInt(std::string("\x1b]0;owned\x07", 10), 5);
        store.SetInt(std::string("nul\0key", 7), 6);
        store.SetInt("two\nlines", 7);
    }
    const Outcome out = RunGame("--headless --frames 1 --dump-prefs " + DataDir());
    ASSERT_EQ(out.code, 0) << out.out;
    EXPECT_NE(out.out.find("\\x1b]0;owned\\x07=5\n"), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("nul\\x00key=6\n"), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("two\\nlines=7\n"), std::string::npos) << out.out;
    EXPECT_EQ(out.out.find('\x1b'), std::string::npos);
}

TEST_F(AppBinaryTest, AHugeArgumentIsQuotedShort) {
    const Outcome out = RunGame("--seed " + std::string(100000, '9') + "x");
    EXPECT_EQ(out.code, 2);
    // The argument is 100001 characters long, so the message can only fit by cutting it.
    EXPECT_LT(out.out.size(), 200u) << out.out.substr(0, 300);
}

TEST_F(AppBinaryTest, SavedValuesOfAnotherTypeReadAsAbsentAndThePlayGoesOn) {
    const char* const kinds[] = {"'text'", "x'00ff'", "1.5", "NULL", "4294967296"};
    for (const char* kind : kinds) {
        SCOPED_TRACE(kind);
        fs::remove_all(dir);
        {
            SqlitePrefs store(dir);
            // Creates the table and the `played` row that the UPDATE below needs.
            store.SetInt("played", 0);
        }
        const std::string sql = std::string("UPDATE prefs SET value = ") + kind +
                                "; INSERT INTO prefs VALUES ('coins', " + kind + "), ('best', " +
                                kind + "), ('Skin', " + kind + "), ('sound', " + kind + ");";
        // The table's NOT NULL refuses NULL; the rest land as they are.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
        // The result is ignored on purpose. Execution stops at the first failing statement, so
        // with NULL the INSERT is not reached either and `played` stays 0.
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        const Outcome out = RunGame("--headless --autoplay --die-at 2 --runs 2 --frames 3000 "
                                    "--dump-prefs " +
                                    DataDir());
        ASSERT_EQ(out.code, 0) << out.out;
        // Two runs counted from nothing give 2, and dying at score 2 makes that the best.
        EXPECT_EQ(Dump(out.out)["played"], 2) << out.out;
        EXPECT_EQ(Dump(out.out)["best"], 2) << out.out;
    }
}
