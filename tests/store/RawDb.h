/*
 * Opens a SQLite file through its own connection, so a test sees what is committed in the file and
 * not what a store holds in memory. The object owns the handle from constructor to destructor, and
 * copying is barred because a copy would close it a second time.
 */
#pragma once
// A second connection to a store's file, as a hand editor or a crash-recovering reader would use.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

class RawDb {
public:
    explicit RawDb(const std::filesystem::path& file) { sqlite3_open(file.c_str(), &db); }
    ~RawDb() { sqlite3_close(db); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // Returns the first column of the first row, or 0 when there is none.
    int64_t QueryInt(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
        const int64_t value = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
        sqlite3_finalize(stmt);
        return value;
    }
    // Returns SQLite's result code for the caller to check.
    int Exec(const std::string& sql) {
        return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }
    // Committed rows, sorted by key.
    std::vector<std::pair<std::string, int32_t>> Rows() {
        std::vector<std::pair<std::string, int32_t>> rows;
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
