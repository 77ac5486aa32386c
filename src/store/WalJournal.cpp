#include "store/WalJournal.h"

#include "store/Statement.h"

#include <sqlite3.h>

#include <span>

namespace {
int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

bool IsEmpty(sqlite3* db) {
    Statement pages(db, "PRAGMA page_count");
    return pages.Row() && pages.Int(0) == 0;
}
} // namespace

int UseWalJournal(sqlite3* db, const char* schema) {
    const char* const newFile[] = {"PRAGMA synchronous=OFF", "PRAGMA journal_mode=MEMORY",
                                   "PRAGMA journal_mode=WAL", schema, "PRAGMA synchronous=NORMAL"};
    const char* const oldFile[] = {"PRAGMA synchronous=NORMAL", "PRAGMA journal_mode=WAL", schema};
    // A small journal: the default one grows to 4 MiB before its first checkpoint, and on a
    // nearly full disk it would take the room the checkpoint needs to grow the file.
    for (const char* sql : {"PRAGMA wal_autocheckpoint=16", "PRAGMA journal_size_limit=65536"}) {
        if (const int code = Exec(db, sql); code != SQLITE_OK) {
            return code;
        }
    }
    const bool empty = IsEmpty(db);
    for (const char* sql :
         empty ? std::span<const char* const>(newFile) : std::span<const char* const>(oldFile)) {
        if (const int code = Exec(db, sql); code != SQLITE_OK) {
            return code;
        }
    }
    return SQLITE_OK;
}
