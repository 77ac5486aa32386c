#include "server/SqliteConnection.h"

#include <sqlite3.h>

#include <stdexcept>

namespace {

// IF NOT EXISTS makes a second run harmless, but it also leaves an existing table as it is: a
// column added here does not reach old files. `best` holds one row per board and player, and its
// index lists equal scores by lower seq first.
const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players (
    id TEXT PRIMARY KEY,
    secret_hash TEXT NOT NULL,
    name TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS runs (
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    hash TEXT NOT NULL UNIQUE,
    player_id TEXT NOT NULL REFERENCES players(id),
    score INTEGER NOT NULL,
    day TEXT NOT NULL,
    replay TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS best (
    board TEXT NOT NULL,
    player_id TEXT NOT NULL REFERENCES players(id),
    score INTEGER NOT NULL,
    seq INTEGER NOT NULL REFERENCES runs(seq),
    PRIMARY KEY (board, player_id)
);
CREATE INDEX IF NOT EXISTS best_order ON best (board, score DESC, seq);
CREATE TABLE IF NOT EXISTS score_counts (
    board TEXT NOT NULL,
    score INTEGER NOT NULL,
    n INTEGER NOT NULL,
    PRIMARY KEY (board, score)
);
)sql";

// Call it straight after the failing call, since the code and message belong to the connection's
// latest one.
[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
    const int code = sqlite3_errcode(db);
    const std::string text = what + ": " + sqlite3_errmsg(db);
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
        throw StoreConflict(text);
    }
    // A full disk or an unreadable file is an outage of the store, not a fault of the request.
    throw StoreUnavailable(text);
}

} // namespace

SqliteConnection::SqliteConnection(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open can still hand back a handle, which has to be closed; the message is
        // copied first because it belongs to that handle.
        const std::string text = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        db = nullptr;
        throw StoreUnavailable("cannot open " + file.string() + ": " + text);
    }
    sqlite3_busy_timeout(db, 5000);
    Exec("PRAGMA journal_mode=WAL");
    // An answered submission must survive a killed process and a power cut alike.
    Exec("PRAGMA synchronous=FULL");
    // SQLite leaves foreign keys unchecked unless each connection asks for them.
    Exec("PRAGMA foreign_keys=ON");
}

SqliteConnection::~SqliteConnection() {
    // Statements go first: sqlite3_close refuses a connection that still has some.
    for (auto& entry : statements) {
        sqlite3_finalize(entry.second);
    }
    sqlite3_close(db);
}

void SqliteConnection::Exec(const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        Fail(db, sql);
    }
}

void SqliteConnection::CreateSchema() {
    Exec(kSchema);
}

sqlite3_stmt* SqliteConnection::Prepared(std::string_view sql) {
    std::string key(sql);
    const auto found = statements.find(key);
    if (found != statements.end()) {
        return found->second;
    }
    // $N is SQLite's ?N: a numbered parameter.
    std::string text = key;
    // "$12" becomes "?12", and a number used twice takes one value. The loop does not look for
    // quotes, so a literal such as '$5' in the SQL would be changed too.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '$' && text[i + 1] >= '0' && text[i + 1] <= '9') {
            text[i] = '?';
        }
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db, text.c_str(), static_cast<int>(text.size()),
                           SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
        Fail(db, "prepare");
    }
    statements.emplace(std::move(key), stmt);
    return stmt;
}

std::vector<SqlRow> SqliteConnection::Query(std::string_view sql,
                                            std::initializer_list<SqlValue> params) {
    sqlite3_stmt* stmt = Prepared(sql);
    // A cached statement may have been run before, and SQLite refuses to bind to one that is still
    // under way. Clearing keeps old values from leaking into this call.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    int index = 1;
    for (const SqlValue& value : params) {
        if (const auto* number = std::get_if<int64_t>(&value)) {
            sqlite3_bind_int64(stmt, index, *number);
        } else {
            const auto text = std::get<std::string_view>(value);
            // TRANSIENT makes SQLite copy the text, so the cached statement keeps no pointer into
            // the caller's memory.
            sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()),
                              SQLITE_TRANSIENT);
        }
        ++index;
    }
    std::vector<SqlRow> rows;
    const int columns = sqlite3_column_count(stmt);
    for (;;) {
        const int step = sqlite3_step(stmt);
        if (step == SQLITE_DONE) {
            break;
        }
        if (step != SQLITE_ROW) {
            // The reset readies the statement for its next use and leaves the step's error in
            // place for Fail.
            sqlite3_reset(stmt);
            Fail(db, "query");
        }
        SqlRow& row = rows.emplace_back();
        row.reserve(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
            row.emplace_back(text ? text : "");
        }
    }
    sqlite3_reset(stmt);
    return rows;
}

void SqliteConnection::BeginWrite() {
    // Takes the write lock at once, so a transaction that reads and then writes cannot lose the
    // lock halfway.
    Exec("BEGIN IMMEDIATE");
}

void SqliteConnection::Commit() {
    Exec("COMMIT");
}

void SqliteConnection::Rollback() {
    // SQLite ends the transaction by itself on some errors, such as a full disk, and a ROLLBACK
    // would then fail. The result is ignored, so undoing does not throw over the first error.
    if (!sqlite3_get_autocommit(db)) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}
