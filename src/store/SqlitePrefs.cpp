#include "store/SqlitePrefs.h"

#include "platform/Log.h"

#include <sqlite3.h>

#include <ctime>
#include <limits>
#include <system_error>

namespace {
constexpr const char* kFileName = "prefs.sqlite3";
// A second instance holding the write lock must not hang the frame for long.
constexpr int kBusyTimeoutMs = 250;

struct Column {
    const char* name;
    const char* type;
    int notNull;
    int primaryKey;
};
constexpr Column kSchema[] = {{"key", "TEXT", 0, 1}, {"value", "INTEGER", 1, 0}};

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::string name = file.string();
    name += suffix;
    return name;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, size_t(sqlite3_column_bytes(stmt, column))) : std::string();
}

bool IsInt32(sqlite3_int64 value) {
    return value >= std::numeric_limits<int32_t>::min() &&
           value <= std::numeric_limits<int32_t>::max();
}

// Runs `stmt` to completion and resets it; true when it finished without error.
bool StepDone(sqlite3_stmt* stmt) {
    const int code = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return code == SQLITE_DONE;
}

bool MatchesSchema(sqlite3_stmt* info, size_t row) {
    if (row >= std::size(kSchema)) {
        return false;
    }
    const Column& want = kSchema[row];
    return ColumnText(info, 0) == want.name &&
           sqlite3_stricmp(ColumnText(info, 1).c_str(), want.type) == 0 &&
           sqlite3_column_int(info, 2) == want.notNull &&
           sqlite3_column_int(info, 3) == want.primaryKey;
}
} // namespace

SqlitePrefs::SqlitePrefs(const std::filesystem::path& dataDir) {
    const std::filesystem::path file = dataDir / kFileName;
    if (OpenOrReplace(dataDir, file) != OpenResult::Ok) {
        Close();
        values.clear();
        Log::Write("saved preferences: cannot write " + file.string() + " (" + openError +
                   "); the game plays on unsaved");
    }
}

SqlitePrefs::~SqlitePrefs() {
    Commit();
    Close();
}

bool SqlitePrefs::HasKey(std::string_view key) const {
    return values.find(key) != values.end();
}

int32_t SqlitePrefs::GetInt(std::string_view key) const {
    return GetInt(key, 0);
}

int32_t SqlitePrefs::GetInt(std::string_view key, int32_t fallback) const {
    const auto it = values.find(key);
    return it == values.end() ? fallback : it->second.value;
}

void SqlitePrefs::SetInt(std::string_view key, int32_t value) {
    auto it = values.find(key);
    if (it == values.end()) {
        it = values.emplace(std::string(key), Entry{value, false}).first;
    } else if (it->second.value == value) {
        return;
    }
    it->second.value = value;
    if (db && !it->second.dirty) {
        it->second.dirty = true;
        dirty.push_back(it);
    }
}

void SqlitePrefs::Flush() {
    Commit();
}

void SqlitePrefs::EndFrame() {
    Commit();
}

std::vector<std::pair<std::string, int32_t>> SqlitePrefs::All() const {
    std::vector<std::pair<std::string, int32_t>> pairs;
    pairs.reserve(values.size());
    for (const auto& [key, entry] : values) {
        pairs.emplace_back(key, entry.value);
    }
    return pairs;
}

void SqlitePrefs::Commit() {
    if (dirty.empty()) {
        return;
    }
    if (WriteDirty()) {
        for (const auto it : dirty) {
            it->second.dirty = false;
        }
        dirty.clear();
        commitFailing = false;
        return;
    }
    // The entries stay dirty: the next commit retries them.
    const std::string reason = sqlite3_errmsg(db);
    if (sqlite3_get_autocommit(db) == 0) {
        StepDone(rollbackStmt);
    }
    if (!commitFailing) {
        Log::Write("saved preferences: commit failed (" + reason + "); retrying next frame");
    }
    commitFailing = true;
}

bool SqlitePrefs::WriteDirty() {
    if (!StepDone(beginStmt)) {
        return false;
    }
    for (const auto it : dirty) {
        // The key lives in a map node that outlives the binding.
        sqlite3_bind_text(upsertStmt, 1, it->first.data(), int(it->first.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsertStmt, 2, it->second.value);
        if (!StepDone(upsertStmt)) {
            return false;
        }
    }
    return StepDone(commitStmt);
}

SqlitePrefs::OpenResult SqlitePrefs::OpenOrReplace(const std::filesystem::path& dataDir,
                                                   const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    if (error) {
        openError = "cannot create the folder: " + error.message();
        return OpenResult::Unwritable;
    }
    const OpenResult result = Open(file);
    if (result != OpenResult::Unreadable) {
        return result;
    }
    Close();
    values.clear();
    return MoveAside(file) ? Open(file) : OpenResult::Unwritable;
}

SqlitePrefs::OpenResult SqlitePrefs::Open(const std::filesystem::path& file) {
    std::error_code error;
    if (std::filesystem::exists(file, error) && !std::filesystem::is_regular_file(file, error)) {
        openError = "not a regular file";
        return OpenResult::Unreadable;
    }
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int code = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    if (code != SQLITE_OK) {
        return Classify(code, "open");
    }
    if (sqlite3_db_readonly(db, "main") == 1) {
        openError = "the file is read-only";
        return OpenResult::Unwritable;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Read everything before changing anything, so an unreadable file is kept as it was found.
    OpenResult result = CheckIntegrity();
    if (result == OpenResult::Ok) {
        result = Setup();
    }
    if (result == OpenResult::Ok) {
        result = CheckSchema();
    }
    if (result == OpenResult::Ok) {
        result = PrepareStatements();
    }
    return result == OpenResult::Ok ? Load() : result;
}

SqlitePrefs::OpenResult SqlitePrefs::Classify(int code, std::string_view what) {
    openError = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? OpenResult::Unreadable
                                                                 : OpenResult::Unwritable;
}

SqlitePrefs::OpenResult SqlitePrefs::CheckIntegrity() {
    sqlite3_stmt* check = nullptr;
    int code = sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &check, nullptr);
    std::string verdict;
    if (code == SQLITE_OK) {
        code = sqlite3_step(check);
        verdict = code == SQLITE_ROW ? ColumnText(check, 0) : std::string();
    }
    sqlite3_finalize(check);
    if (code != SQLITE_ROW) {
        return Classify(code, "integrity check");
    }
    if (verdict != "ok") {
        openError = "integrity check: " + verdict;
        return OpenResult::Unreadable;
    }
    return OpenResult::Ok;
}

SqlitePrefs::OpenResult SqlitePrefs::Setup() {
    // NORMAL keeps a committed frame through a killed process; only a power cut may lose it.
    const char* const steps[] = {
        "PRAGMA journal_mode=WAL",
        "PRAGMA synchronous=NORMAL",
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)",
    };
    for (const char* sql : steps) {
        const int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) {
            return Classify(code, sql);
        }
    }
    return OpenResult::Ok;
}

SqlitePrefs::OpenResult SqlitePrefs::CheckSchema() {
    sqlite3_stmt* info = nullptr;
    int code = sqlite3_prepare_v2(
        db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs') ORDER BY cid", -1,
        &info, nullptr);
    size_t rows = 0;
    bool matches = true;
    while (code == SQLITE_OK && (code = sqlite3_step(info)) == SQLITE_ROW) {
        matches = matches && MatchesSchema(info, rows);
        ++rows;
    }
    sqlite3_finalize(info);
    if (code != SQLITE_DONE) {
        return Classify(code, "schema");
    }
    if (!matches || rows != std::size(kSchema)) {
        openError = "the prefs table has other columns";
        return OpenResult::Unreadable;
    }
    return OpenResult::Ok;
}

SqlitePrefs::OpenResult SqlitePrefs::PrepareStatements() {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&beginStmt, "BEGIN"},
        {&commitStmt, "COMMIT"},
        {&rollbackStmt, "ROLLBACK"},
        {&upsertStmt, "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                      "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
    };
    for (const auto& [stmt, sql] : statements) {
        const int code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
        if (code != SQLITE_OK) {
            return Classify(code, sql);
        }
    }
    return OpenResult::Ok;
}

SqlitePrefs::OpenResult SqlitePrefs::Load() {
    sqlite3_stmt* rows = nullptr;
    int code = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &rows, nullptr);
    int ignored = 0;
    std::string firstIgnored;
    while (code == SQLITE_OK && (code = sqlite3_step(rows)) == SQLITE_ROW) {
        const bool valid = sqlite3_column_type(rows, 0) == SQLITE_TEXT &&
                           sqlite3_column_type(rows, 1) == SQLITE_INTEGER &&
                           IsInt32(sqlite3_column_int64(rows, 1));
        if (valid) {
            values.emplace(ColumnText(rows, 0), Entry{sqlite3_column_int(rows, 1), false});
        } else if (ignored++ == 0) {
            firstIgnored = ColumnText(rows, 0);
        }
    }
    sqlite3_finalize(rows);
    if (code != SQLITE_DONE) {
        return Classify(code, "load");
    }
    if (ignored > 0) {
        Log::Write("saved preferences: ignored " + std::to_string(ignored) +
                   " entries that do not hold a 32-bit integer (first: '" + firstIgnored + "')");
    }
    return OpenResult::Ok;
}

bool SqlitePrefs::MoveAside(const std::filesystem::path& file) {
    const std::string stamp = ".unreadable-" + std::to_string(std::time(nullptr));
    std::filesystem::path target = WithSuffix(file, stamp);
    std::error_code error;
    for (int n = 2; std::filesystem::exists(target, error); ++n) {
        target = WithSuffix(file, stamp + "-" + std::to_string(n));
    }
    std::filesystem::rename(file, target, error);
    if (error) {
        openError = "unreadable (" + openError + ") and cannot be moved aside: " + error.message();
        return false;
    }
    // A stale journal left beside the fresh file would be replayed into it: it goes too.
    for (const char* side : {"-wal", "-shm"}) {
        std::filesystem::rename(WithSuffix(file, side), WithSuffix(target, side), error);
    }
    Log::Write("saved preferences: " + file.string() + " could not be read (" + openError +
               "); moved it to " + target.string() + " and started a fresh store");
    return true;
}

void SqlitePrefs::Close() {
    for (sqlite3_stmt** stmt : {&beginStmt, &commitStmt, &rollbackStmt, &upsertStmt}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    sqlite3_close(db);
    db = nullptr;
    dirty.clear();
}
