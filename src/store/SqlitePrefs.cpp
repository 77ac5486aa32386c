#include "store/SqlitePrefs.h"

#include "platform/Log.h"
#include "store/WalJournal.h"

#include <sqlite3.h>

#include <ctime>
#include <iterator>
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

// A file: URI of `file`; the characters a URI gives meaning to are escaped.
std::string FileUri(const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(file, error);
    std::string uri = "file:";
    for (const unsigned char c : (error ? file : full).string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            constexpr const char* kHex = "0123456789ABCDEF";
            uri += {'%', kHex[c >> 4], kHex[c & 15]};
        } else {
            uri += char(c);
        }
    }
    return uri;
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

// Calls `row` for every result row; SQLITE_DONE when the whole query ran.
template <class RowFn> int ForEachRow(sqlite3* db, const char* sql, RowFn&& row) {
    sqlite3_stmt* stmt = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (code == SQLITE_OK) {
        while ((code = sqlite3_step(stmt)) == SQLITE_ROW) {
            row(stmt);
        }
    }
    sqlite3_finalize(stmt);
    return code;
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
        // What can still be read is the player's progress: show it, even if it cannot grow.
        const std::string kept = LoadReadOnly(file) ? "its values are loaded and " : "";
        Log::Write("saved preferences: cannot write " + file.string() + " (" + openError + "); " +
                   kept + "the game plays on unsaved");
    }
}

SqlitePrefs::~SqlitePrefs() {
    Commit();
    if (!dirty.empty()) {
        Log::Write("saved preferences: the last commit failed; " + std::to_string(dirty.size()) +
                   " changed values were not saved");
    }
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
    if (WriteDirty() || (RollBack() && MakeRoom() && WriteDirty())) {
        for (const auto it : dirty) {
            it->second.dirty = false;
        }
        dirty.clear();
        commitFailing = false;
        return;
    }
    // The entries stay dirty: the next commit retries them.
    const std::string reason = sqlite3_errmsg(db);
    RollBack();
    if (!commitFailing) {
        Log::Write("saved preferences: commit failed (" + reason + "); retrying next frame");
    }
    commitFailing = true;
}

bool SqlitePrefs::RollBack() {
    if (sqlite3_get_autocommit(db) == 0) {
        StepDone(rollbackStmt);
    }
    return true;
}

// A journal that has grown to fill the disk is emptied into the store, which frees its space:
// without that, a disk once full would refuse every later commit even after room came back.
bool SqlitePrefs::MakeRoom() {
    return sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) ==
           SQLITE_OK;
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
    // Until the file proves readable, closing must not checkpoint a journal into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Read everything before changing anything, so an unreadable file is kept as it was found.
    using Step = OpenResult (SqlitePrefs::*)();
    const Step steps[] = {&SqlitePrefs::CheckIntegrity, &SqlitePrefs::CheckSchema,
                          &SqlitePrefs::Setup, &SqlitePrefs::PrepareStatements, &SqlitePrefs::Load};
    for (const Step step : steps) {
        const OpenResult result = (this->*step)();
        if (result != OpenResult::Ok) {
            return result;
        }
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return OpenResult::Ok;
}

SqlitePrefs::OpenResult SqlitePrefs::Classify(int code, std::string_view what) {
    openError = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? OpenResult::Unreadable
                                                                 : OpenResult::Unwritable;
}

SqlitePrefs::OpenResult SqlitePrefs::CheckIntegrity() {
    std::string verdict;
    const int code = ForEachRow(db, "PRAGMA integrity_check(1)",
                                [&](sqlite3_stmt* row) { verdict = ColumnText(row, 0); });
    if (code != SQLITE_DONE) {
        return Classify(code, "integrity check");
    }
    if (verdict != "ok") {
        openError = "integrity check: " + verdict;
        return OpenResult::Unreadable;
    }
    return OpenResult::Ok;
}

SqlitePrefs::OpenResult SqlitePrefs::Setup() {
    const char* const schema =
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
    if (const int code = UseWalJournal(db, schema); code != SQLITE_OK) {
        return Classify(code, "journal and schema");
    }
    return OpenResult::Ok;
}

// A missing table is fine (Setup creates it); one of another shape is not ours to change.
SqlitePrefs::OpenResult SqlitePrefs::CheckSchema() {
    size_t rows = 0;
    bool matches = true;
    const int code = ForEachRow(
        db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs') ORDER BY cid",
        [&](sqlite3_stmt* row) { matches = matches && MatchesSchema(row, rows++); });
    if (code != SQLITE_DONE) {
        return Classify(code, "schema");
    }
    if (rows > 0 && (!matches || rows != std::size(kSchema))) {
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
    int ignored = 0;
    std::string firstIgnored;
    const int code = ForEachRow(db, "SELECT key, value FROM prefs", [&](sqlite3_stmt* row) {
        const bool valid = sqlite3_column_type(row, 0) == SQLITE_TEXT &&
                           sqlite3_column_type(row, 1) == SQLITE_INTEGER &&
                           IsInt32(sqlite3_column_int64(row, 1));
        if (valid) {
            values.emplace(ColumnText(row, 0), Entry{sqlite3_column_int(row, 1), false});
        } else if (ignored++ == 0) {
            firstIgnored = ColumnText(row, 0);
        }
    });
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
    // Its journal and index go with it, so the moved copy stays a complete set.
    for (const char* side : {"-wal", "-shm"}) {
        std::filesystem::rename(WithSuffix(file, side), WithSuffix(target, side), error);
    }
    Log::Write("saved preferences: " + file.string() + " could not be read (" + openError +
               "); moved it to " + target.string() + " and started a fresh store");
    return true;
}

bool SqlitePrefs::LoadReadOnly(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return false;
    }
    // An unusable journal beside it (a folder, an unwritable index) still lets the main file
    // be read as it stands.
    const std::string reason = openError;
    bool loaded = false;
    for (const char* mode : {"mode=ro", "immutable=1"}) {
        const std::string uri = FileUri(file) + "?" + mode;
        const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
        loaded = sqlite3_open_v2(uri.c_str(), &db, flags, nullptr) == SQLITE_OK &&
                 CheckSchema() == OpenResult::Ok && Load() == OpenResult::Ok;
        Close();
        if (loaded) {
            break;
        }
        values.clear();
    }
    openError = reason;
    return loaded;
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
