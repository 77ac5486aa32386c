#include "store/ServiceStore.h"

#include "platform/Log.h"
#include "store/Statement.h"
#include "store/WalJournal.h"

#include <sqlite3.h>

#include <limits>
#include <system_error>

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
    "COMMIT;";
} // namespace

ServiceStore::ServiceStore(const std::filesystem::path& dataDir) {
    if (!dataDir.empty() && OpenFile(dataDir / kFileName)) {
        return;
    }
    if (!dataDir.empty()) {
        Log::Write("local services: cannot use " + (dataDir / kFileName).string() +
                   "; leaderboard and notifications are kept for this run only");
    }
    sqlite3_open(":memory:", &db);
    Exec(kSchema);
}

ServiceStore::~ServiceStore() {
    sqlite3_close(db);
}

bool ServiceStore::OpenFile(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 250);
        if (UseWalJournal(db, kSchema) == SQLITE_OK) {
            return true;
        }
    }
    sqlite3_close(db);
    db = nullptr;
    return false;
}

bool ServiceStore::Exec(const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

int ServiceStore::Count(const char* sql) const {
    Statement count(db, sql);
    return count.Row() ? int(count.Int(0)) : 0;
}

void ServiceStore::KeepBest(const std::string& board, const std::string& player, int64_t score) {
    Statement(db, "INSERT INTO scores(board, player, score) VALUES(?1, ?2, ?3) "
                  "ON CONFLICT(board, player) DO UPDATE SET score = max(score, excluded.score)")
        .Bind(1, board)
        .Bind(2, player)
        .Bind(3, score)
        .Run();
}

std::vector<ServiceStore::Score> ServiceStore::Scores(const std::string& board) const {
    Statement query(db, "SELECT player, score FROM scores WHERE board = ?1 "
                        "ORDER BY score DESC, player");
    query.Bind(1, board);
    std::vector<Score> scores;
    while (query.Row()) {
        scores.push_back({query.Text(0), query.Int(1)});
    }
    return scores;
}

void ServiceStore::PutChannel(const std::string& id, const std::string& name,
                              const std::string& description) {
    Statement(db, "INSERT OR REPLACE INTO channels(id, name, description) VALUES(?1, ?2, ?3)")
        .Bind(1, id)
        .Bind(2, name)
        .Bind(3, description)
        .Run();
}

int ServiceStore::Channels() const {
    return Count("SELECT count(*) FROM channels");
}

int64_t ServiceStore::AddNotification(const Notification& n) {
    Statement(db, "INSERT INTO notifications(channel, title, text, fire_time) "
                  "VALUES(?1, ?2, ?3, ?4)")
        .Bind(1, n.channel)
        .Bind(2, n.title)
        .Bind(3, n.text)
        .Bind(4, n.fireTime)
        .Run();
    return sqlite3_last_insert_rowid(db);
}

std::vector<ServiceStore::Notification> ServiceStore::Due(int64_t now) const {
    Statement query(db, "SELECT id, channel, title, text, fire_time FROM notifications "
                        "WHERE fire_time <= ?1 ORDER BY fire_time, id");
    query.Bind(1, now);
    std::vector<Notification> due;
    while (query.Row()) {
        due.push_back({query.Int(0), query.Text(1), query.Text(2), query.Text(3), query.Int(4)});
    }
    return due;
}

void ServiceStore::RemoveNotification(int64_t id) {
    Statement(db, "DELETE FROM notifications WHERE id = ?1").Bind(1, id).Run();
}

int64_t ServiceStore::EarliestFireTime() const {
    Statement query(db, "SELECT min(fire_time) FROM notifications WHERE fire_time IS NOT NULL");
    return query.Row() && query.Type(0) != SQLITE_NULL ? query.Int(0)
                                                       : std::numeric_limits<int64_t>::max();
}

int ServiceStore::PendingNotifications() const {
    return Count("SELECT count(*) FROM notifications");
}
