#include "store/SqlitePrefs.h"

#include "platform/Log.h"
#include "store/Statement.h"

#include <sqlite3.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <system_error>

namespace {
constexpr const char* kFileName = "prefs.sqlite3";
// Frames between tries to open a store that a full disk kept from opening.
constexpr int kReopenFrames = 60;
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS replays(name TEXT PRIMARY KEY, bytes BLOB NOT NULL)";

struct Column {
    const char* name;
    const char* type;
    int notNull;
    int primaryKey;
};
constexpr Column kColumns[] = {{"key", "TEXT", 0, 1}, {"value", "INTEGER", 1, 0}};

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

bool MatchesSchema(const Statement& info, size_t row) {
    if (row >= std::size(kColumns)) {
        return false;
    }
    const Column& want = kColumns[row];
    return info.Text(0) == want.name && sqlite3_stricmp(info.Text(1).c_str(), want.type) == 0 &&
           info.Int(2) == want.notNull && info.Int(3) == want.primaryKey;
}
} // namespace

SqlitePrefs::SqlitePrefs(const std::filesystem::path& dataDir)
    : file("saved preferences", kSchema), path(dataDir / kFileName) {
    const auto check = [this] { return CheckSchema(); };
    const auto ready = [this] {
        const SqliteFile::Result prepared = PrepareStatements();
        return prepared == SqliteFile::Result::Ok ? Load() : prepared;
    };
    if (file.OpenOrReplace(path, check, ready) != SqliteFile::Result::Ok) {
        Close();
        // What can still be read is the player's progress: show it, even if it cannot grow.
        const auto load = [this] {
            const SqliteFile::Result shape = CheckSchema();
            return shape == SqliteFile::Result::Ok ? Load() : shape;
        };
        const std::string kept =
            file.ReadAsItStands(path, load) ? "its values are loaded and " : "";
        if (kept.empty()) {
            values.clear();
            Reshaped();
        }
        // The changes from now on are kept for the moment the disk has room again.
        reopen = file.OutOfRoom();
        Log::Write("saved preferences: cannot write " + path.string() + " (" + file.Error() +
                   "); " + kept + "the game plays on unsaved" +
                   (reopen ? " until the disk has room" : ""));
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
        Reshaped();
    } else if (it->second.value == value) {
        return;
    }
    it->second.value = value;
    if ((file.Db() || reopen) && !it->second.dirty) {
        it->second.dirty = true;
        dirty.push_back(it);
    }
}

void SqlitePrefs::Flush() {
    Commit();
}

void SqlitePrefs::EndFrame() {
    if (file.Db() || --untilReopen <= 0) {
        Commit();
    }
}

const int32_t* SqlitePrefs::Slot(std::string_view key) const {
    const auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second.value;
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
    if ((dirty.empty() && dirtyReplays.empty()) || (!file.Db() && !Reopen())) {
        return;
    }
    if (WriteDirty() || (RollBack() && file.MakeRoom() && WriteDirty())) {
        for (const auto it : dirty) {
            it->second.dirty = false;
        }
        dirty.clear();
        dirtyReplays.clear();
        commitFailing = false;
        return;
    }
    // The entries stay dirty: the next commit retries them.
    const std::string reason = sqlite3_errmsg(file.Db());
    RollBack();
    if (!commitFailing) {
        Log::Write("saved preferences: commit failed (" + reason + "); retrying next frame");
    }
    commitFailing = true;
}

// The values in memory are the session's own: the file's rows are kept, the changes written.
bool SqlitePrefs::Reopen() {
    untilReopen = kReopenFrames;
    const auto check = [this] { return CheckSchema(); };
    const auto ready = [this] { return PrepareStatements(); };
    if (file.OpenOrReplace(path, check, ready) != SqliteFile::Result::Ok) {
        FinalizeStatements();
        return false;
    }
    reopen = false;
    return true;
}

bool SqlitePrefs::RollBack() {
    if (sqlite3_get_autocommit(file.Db()) == 0) {
        StepDone(rollbackStmt);
    }
    return true;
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
    return WriteReplays() && StepDone(commitStmt);
}

void SqlitePrefs::PutReplay(std::string_view name, std::span<const uint8_t> bytes) {
    auto it = replays.find(name);
    if (it == replays.end()) {
        it = replays.emplace(std::string(name), std::vector<uint8_t>{}).first;
    }
    it->second.assign(bytes.begin(), bytes.end());
    if (file.Db() &&
        std::find(dirtyReplays.begin(), dirtyReplays.end(), name) == dirtyReplays.end()) {
        dirtyReplays.emplace_back(name);
    }
}

std::vector<uint8_t> SqlitePrefs::GetReplay(std::string_view name) const {
    const auto it = replays.find(name);
    return it == replays.end() ? std::vector<uint8_t>{} : it->second;
}

bool SqlitePrefs::WriteReplays() {
    for (const std::string& name : dirtyReplays) {
        const std::vector<uint8_t>& bytes = replays.find(name)->second;
        sqlite3_bind_text(replayStmt, 1, name.data(), int(name.size()), SQLITE_STATIC);
        sqlite3_bind_blob(replayStmt, 2, bytes.data(), int(bytes.size()), SQLITE_STATIC);
        if (!StepDone(replayStmt)) {
            return false;
        }
    }
    return true;
}

// A missing table is fine (the schema creates it); one of another shape is not ours to change.
SqliteFile::Result SqlitePrefs::CheckSchema() {
    Statement info(file.Db(), "SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs') "
                              "ORDER BY cid");
    size_t rows = 0;
    bool matches = true;
    while (info.Row()) {
        matches = matches && MatchesSchema(info, rows++);
    }
    if (info.Code() != SQLITE_DONE) {
        return file.Classify(info.Code(), "schema");
    }
    if (rows > 0 && (!matches || rows != std::size(kColumns))) {
        return file.Fail(SqliteFile::Result::Unreadable, "the prefs table has other columns");
    }
    return SqliteFile::Result::Ok;
}

SqliteFile::Result SqlitePrefs::PrepareStatements() {
    FinalizeStatements();
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&beginStmt, "BEGIN"},
        {&commitStmt, "COMMIT"},
        {&rollbackStmt, "ROLLBACK"},
        {&upsertStmt, "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                      "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&replayStmt, "INSERT INTO replays(name, bytes) VALUES(?1, ?2) "
                      "ON CONFLICT(name) DO UPDATE SET bytes = excluded.bytes"},
    };
    for (const auto& [stmt, sql] : statements) {
        const int code =
            sqlite3_prepare_v3(file.Db(), sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
        if (code != SQLITE_OK) {
            return file.Classify(code, sql);
        }
    }
    return SqliteFile::Result::Ok;
}

SqliteFile::Result SqlitePrefs::Load() {
    values.clear();
    Reshaped();
    int ignored = 0;
    std::string firstIgnored;
    Statement rows(file.Db(), "SELECT key, value FROM prefs");
    while (rows.Row()) {
        const bool valid =
            rows.Type(0) == SQLITE_TEXT && rows.Type(1) == SQLITE_INTEGER && IsInt32(rows.Int(1));
        if (valid) {
            values.emplace(rows.Text(0), Entry{int32_t(rows.Int(1)), false});
        } else if (ignored++ == 0) {
            firstIgnored = rows.Text(0);
        }
    }
    if (rows.Code() != SQLITE_DONE) {
        return file.Classify(rows.Code(), "load");
    }
    if (ignored > 0) {
        Log::Write("saved preferences: ignored " + std::to_string(ignored) +
                   " entries that do not hold a 32-bit integer (first: '" + firstIgnored + "')");
    }
    return LoadReplays();
}

// A store from before replays (read as it stands) has no such table: nothing to load.
SqliteFile::Result SqlitePrefs::LoadReplays() {
    replays.clear();
    Statement table(file.Db(),
                    "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'replays'");
    if (!table.Row()) {
        return SqliteFile::Result::Ok;
    }
    Statement rows(file.Db(), "SELECT name, bytes FROM replays");
    while (rows.Row()) {
        if (rows.Type(0) == SQLITE_TEXT && rows.Type(1) == SQLITE_BLOB) {
            replays[rows.Text(0)] = rows.Blob(1);
        }
    }
    return rows.Code() == SQLITE_DONE ? SqliteFile::Result::Ok
                                      : file.Classify(rows.Code(), "load replays");
}

void SqlitePrefs::FinalizeStatements() {
    for (sqlite3_stmt** stmt : {&beginStmt, &commitStmt, &rollbackStmt, &upsertStmt, &replayStmt}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
}

void SqlitePrefs::Close() {
    FinalizeStatements();
    file.Close();
    dirty.clear();
    dirtyReplays.clear();
}
