#include "store/WalJournal.h"

#include <sqlite3.h>

#include <span>

namespace {
int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

bool IsEmpty(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &stmt, nullptr);
    const bool empty = sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_int64(stmt, 0) == 0;
    sqlite3_finalize(stmt);
    return empty;
}
} // namespace

int UseWalJournal(sqlite3* db, const char* schema) {
    const char* const newFile[] = {"PRAGMA synchronous=OFF", "PRAGMA journal_mode=MEMORY",
                                   "PRAGMA journal_mode=WAL", schema, "PRAGMA synchronous=NORMAL"};
    const char* const oldFile[] = {"PRAGMA synchronous=NORMAL", "PRAGMA journal_mode=WAL", schema};
    const bool empty = IsEmpty(db);
    for (const char* sql :
         empty ? std::span<const char* const>(newFile) : std::span<const char* const>(oldFile)) {
        if (const int code = Exec(db, sql); code != SQLITE_OK) {
            return code;
        }
    }
    return SQLITE_OK;
}
