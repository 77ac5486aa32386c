/*
 * Runs the scores, channels, notifications and items as SQL on one connection, `db`. The
 * constructor decides what that is: the file's own connection when it opens, otherwise a separate
 * in-memory database filled with what could be read. Changes go through the private Write, which
 * handles retry and logging, while queries prepare their own statement and return copies.
 * Comparing `db` with file.Db() is how the other methods tell the two cases apart.
 */
#include "store/ServiceStore.h"

#include "platform/Log.h"
#include "store/Statement.h"

#include <sqlite3.h>

#include <limits>

namespace {
constexpr const char* kFileName = "services.sqlite3";
// One transaction: a new store costs one commit.
constexpr const char* kSchema =
    "BEGIN;"
    "CREATE TABLE IF NOT EXISTS scores(board TEXT NOT NULL, player TEXT "
    "NOT NULL, score INTEGER NOT NULL, PRIMARY KEY(board, player));"
    "CREATE TABLE IF NOT EXISTS channels(id TEXT PRIMARY KEY, name "
    "TEXT NOT NULL, description TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS notifications(id INTEGER PRIMARY KEY, "
    "channel TEXT NOT NULL, title TEXT NOT NULL, text TEXT NOT NULL, "
    "fire_time INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS notifications_due ON notifications(fire_time);"
    "CREATE TABLE IF NOT EXISTS items(name TEXT PRIMARY KEY, text TEXT NOT NULL);"
    "COMMIT;";

// Fills the check step of OpenOrReplace: this store asks nothing of a file beyond the integrity
// check and the schema.
SqliteFile::Result Done() {
    return SqliteFile::Result::Ok;
}
} // namespace

ServiceStore::ServiceStore(const std::filesystem::path& dataDir) : file("local services", kSchema) {
    if (dataDir.empty()) {
        OpenInMemory();
        return;
    }
    const std::filesystem::path path = dataDir / kFileName;
    // It holds the online account's secret: the user's alone.
    const auto ownerOnly = [&path] {
        std::error_code error;
        std::filesystem::permissions(
            path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, error);
        // Ok even if the permissions could not be changed, so that alone does not keep the store
        // from opening.
        return SqliteFile::Result::Ok;
    };
    if (file.OpenOrReplace(path, Done, ownerOnly) == SqliteFile::Result::Ok) {
        db = file.Db();
        return;
    }
    // Must come before ReadAsItStands, whose load step copies into this connection.
    OpenInMemory();
    const bool kept = file.ReadAsItStands(path, [this] { return CopyIntoMemory(); });
    // ReadAsItStands puts the earlier error text back, so the reason logged is why the file could
    // not be opened for writing.
    Log::Write("local services: cannot write " + path.string() + " (" + file.Error() + "); " +
               (kept ? "its scores and reminders are loaded, and " : "") +
               "leaderboard and notifications are kept for this run only");
}

ServiceStore::~ServiceStore() {
    // SqliteFile closes its own connection; only the separate in-memory one is closed here.
    if (db != file.Db()) {
        sqlite3_close(db);
    }
}

void ServiceStore::OpenInMemory() {
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
}

SqliteFile::Result ServiceStore::CopyIntoMemory() {
    sqlite3_backup* copy = sqlite3_backup_init(db, "main", file.Db(), "main");
    // A step of -1 copies all pages in one call, so success is SQLITE_DONE, not SQLITE_OK. If the
    // backup could not start, the error is on the destination connection.
    const int code = copy ? sqlite3_backup_step(copy, -1) : sqlite3_errcode(db);
    // Finished before the schema runs, since the destination must not be used while a backup is
    // open on it.
    sqlite3_backup_finish(copy);
    // A copy of another shape still gets the tables the services use.
    sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    // Any result but Ok makes ReadAsItStands try its next way of opening the file.
    return code == SQLITE_DONE ? SqliteFile::Result::Ok : file.Classify(code, "copy");
}

bool ServiceStore::Write(const char* sql, const std::function<void(Statement&)>& bind) {
    std::string reason;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Prepared and bound afresh for each attempt, so `bind` may run twice and must not change
        // anything but the statement.
        Statement write(db, sql);
        bind(write);
        if (write.Run()) {
            writeFailing = false;
            return true;
        }
        // Keeps the first attempt's message, which MakeRoom or the retry would otherwise
        // overwrite.
        reason = reason.empty() ? sqlite3_errmsg(db) : reason;
        // A full journal is emptied into the file once; a second failure is the disk's.
        if (db != file.Db() || !file.MakeRoom()) {
            // An in-memory store has no journal to empty, so it gets a single attempt.
            break;
        }
    }
    if (!writeFailing) {
        Log::Write("local services: cannot save (" + reason +
                   "); scores and reminders are not kept until a save succeeds");
    }
    writeFailing = true;
    return false;
}

int ServiceStore::Count(const char* sql) const {
    Statement count(db, sql);
    // A query that fails counts as 0, the same as an empty table.
    return count.Row() ? int(count.Int(0)) : 0;
}

// A single upsert, so no read comes before the write: with 40 stored, 30 leaves 40 and 55 replaces
// it.
void ServiceStore::KeepBest(const std::string& board, const std::string& player, int64_t score) {
    // A stored score that is not a number (a hand-edited store) is replaced, not kept as best.
    Write("INSERT INTO scores(board, player, score) VALUES(?1, ?2, ?3) "
          "ON CONFLICT(board, player) DO UPDATE SET score = CASE "
          "WHEN typeof(score) = 'integer' AND score >= excluded.score THEN score "
          "ELSE excluded.score END",
          [&](Statement& s) { s.Bind(1, board).Bind(2, player).Bind(3, score); });
}

std::vector<ServiceStore::Score> ServiceStore::Scores(const std::string& board) const {
    Statement query(db, "SELECT substr(player, 1, ?2), score FROM scores "
                        "WHERE board = ?1 AND typeof(score) = 'integer' "
                        "ORDER BY score DESC, player LIMIT ?3");
    // The cut applies only to the returned name. Players who share their first 24 characters stay
    // separate rows and are ordered by their full names.
    query.Bind(1, board).Bind(2, kMaxNameChars).Bind(3, kMaxRows);
    std::vector<Score> scores;
    while (query.Row()) {
        scores.push_back({query.Text(0), query.Int(1)});
    }
    return scores;
}

void ServiceStore::PutChannel(const std::string& id, const std::string& name,
                              const std::string& description) {
    Write("INSERT OR REPLACE INTO channels(id, name, description) VALUES(?1, ?2, ?3)",
          [&](Statement& s) { s.Bind(1, id).Bind(2, name).Bind(3, description); });
}

int ServiceStore::Channels() const {
    return Count("SELECT count(*) FROM channels");
}

int64_t ServiceStore::AddNotification(const Notification& n) {
    // The fire time is not part of the comparison: scheduling the same channel, title and text for
    // another time leaves the pending row and its old time in place.
    Write("INSERT INTO notifications(channel, title, text, fire_time) "
          "SELECT ?1, ?2, ?3, ?4 WHERE NOT EXISTS (SELECT 1 FROM notifications "
          "WHERE channel = ?1 AND title = ?2 AND text = ?3)",
          [&](Statement& s) {
              s.Bind(1, n.channel).Bind(2, n.title).Bind(3, n.text).Bind(4, n.fireTime);
          });
    // Looked up by content because the insert may have added nothing, and the last inserted row
    // would then be a different one.
    Statement id(db, "SELECT id FROM notifications WHERE channel = ?1 AND title = ?2 AND "
                     "text = ?3 ORDER BY id LIMIT 1");
    id.Bind(1, n.channel).Bind(2, n.title).Bind(3, n.text);
    // 0 when the write failed and no equal notification was pending.
    return id.Row() ? id.Int(0) : 0;
}

// Reading leaves the rows in place; they come back on the next call until RemoveNotification
// deletes them.
std::vector<ServiceStore::Notification> ServiceStore::Due(int64_t now, int limit) const {
    Statement query(db, "SELECT id, channel, substr(title, 1, ?2), substr(text, 1, ?2), "
                        "fire_time FROM notifications "
                        "WHERE typeof(fire_time) = 'integer' AND fire_time <= ?1 "
                        "ORDER BY fire_time, id LIMIT ?3");
    query.Bind(1, now).Bind(2, kMaxTextChars).Bind(3, limit);
    std::vector<Notification> due;
    while (query.Row()) {
        due.push_back({query.Int(0), query.Text(1), query.Text(2), query.Text(3), query.Int(4)});
    }
    return due;
}

void ServiceStore::RemoveNotification(int64_t id) {
    Write("DELETE FROM notifications WHERE id = ?1", [&](Statement& s) { s.Bind(1, id); });
}

int64_t ServiceStore::EarliestFireTime() const {
    Statement query(db, "SELECT min(fire_time) FROM notifications "
                        "WHERE typeof(fire_time) = 'integer'");
    // min() over no rows still yields one row, holding NULL, so the type has to be tested as well.
    return query.Row() && query.Type(0) != SQLITE_NULL ? query.Int(0)
                                                       : std::numeric_limits<int64_t>::max();
}

int ServiceStore::PendingNotifications() const {
    // Counts rows whose fire time is not an integer too, though Due passes over them.
    return Count("SELECT count(*) FROM notifications");
}

std::optional<std::string> ServiceStore::Read(std::string_view name) const {
    Statement query(db, "SELECT text FROM items WHERE name = ?1 AND typeof(text) = 'text'");
    query.Bind(1, std::string(name));
    if (!query.Row()) {
        return std::nullopt;
    }
    return query.Text(0);
}

bool ServiceStore::Write(std::string_view name, std::string_view text) {
    // The lambda as second argument picks the private overload, so items share its retry and
    // failure log.
    return Write("INSERT OR REPLACE INTO items(name, text) VALUES(?1, ?2)",
                 [&](Statement& s) { s.Bind(1, std::string(name)).Bind(2, std::string(text)); });
}
