/*
 * Stores players, runs and per-board bests, and answers rank queries, over a pool of connections.
 * Each public method passes a lambda to With, which takes an idle connection or opens one, runs
 * the work and hands the connection back; `idle` is shared between threads and guarded by `mutex`.
 * Submit is the one write that spans several statements: it adds the run, lets Raise update `best`
 * and `score_counts` for two boards, and retries the whole transaction on a conflict. Reads depend
 * on those tables agreeing, because StandingOf sums `score_counts` for the rank while the rows
 * themselves come from `best`.
 */
#include "server/LeaderboardStore.h"

#include "server/PostgresConnection.h"
#include "server/SqliteConnection.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <functional>
#include <random>
#include <thread>

namespace {

// Text that does not start with a number, or is out of range, gives 0, since from_chars then
// leaves `value` as it was.
int64_t Number(const std::string& text) {
    int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Columns: player_id, name, score.
BoardRow RowOf(const SqlRow& row, int64_t rank) {
    return BoardRow{rank, row[0], row[1], static_cast<int32_t>(Number(row[2]))};
}

// This order defines the board: higher score first, and on equal scores the lower seq, so the run
// stored earlier stays ahead. The other queries and StandingOf must use the same order, or ranks
// and rows would disagree.
const char* kTop = "SELECT b.player_id, p.name, b.score FROM best b JOIN players p ON p.id = "
                   "b.player_id WHERE b.board = $1 ORDER BY b.score DESC, b.seq LIMIT $2";
// Nearest first, in each direction: the ties, then the other scores.
const char* kTiesAbove = "SELECT b.player_id, p.name, b.score FROM best b JOIN players p ON p.id "
                         "= b.player_id WHERE b.board = $1 AND b.score = $2 AND b.seq < $3 "
                         "ORDER BY b.seq DESC LIMIT $4";
// Runs the board's order backwards, so that LIMIT keeps the rows closest to the player: the lowest
// score above theirs first, and within one score the latest seq. Around turns the result round
// again.
const char* kAbove = "SELECT b.player_id, p.name, b.score FROM best b JOIN players p ON p.id = "
                     "b.player_id WHERE b.board = $1 AND b.score > $2 ORDER BY b.score, b.seq "
                     "DESC LIMIT $3";
const char* kTiesBelow = "SELECT b.player_id, p.name, b.score FROM best b JOIN players p ON p.id "
                         "= b.player_id WHERE b.board = $1 AND b.score = $2 AND b.seq > $3 "
                         "ORDER BY b.seq LIMIT $4";
// Already in board order, so Around appends these rows as they come.
const char* kBelow = "SELECT b.player_id, p.name, b.score FROM best b JOIN players p ON p.id = "
                     "b.player_id WHERE b.board = $1 AND b.score < $2 ORDER BY b.score DESC, "
                     "b.seq LIMIT $3";

// Rows nearest first: ties, then the rest, at most `n`.
std::vector<SqlRow> Nearest(SqlConnection& db, const char* ties, const char* rest,
                            const std::string& board, int64_t score, int64_t seq, int n) {
    std::vector<SqlRow> rows = db.Query(ties, {board, score, seq, int64_t{n}});
    if (static_cast<int>(rows.size()) < n) {
        // Ties are always closer than other scores, so the second query only fills what is left:
        // with n = 5 and 2 ties it asks for 3 rows, and with 5 ties it is not run.
        const int64_t more = n - static_cast<int64_t>(rows.size());
        for (SqlRow& row : db.Query(rest, {board, score, more})) {
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

// Lifts the player's best on `board` to `score` when it is higher; keeps the score counts the
// ranks are summed from.
void Raise(SqlConnection& db, const RunRecord& run, const std::string& board, int64_t seq) {
    const int64_t score = run.score;
    const auto old = db.Query("SELECT score FROM best WHERE board = $1 AND player_id = $2",
                              {board, run.playerId});
    // A player has at most one row per board, so an improvement replaces the row and a first score
    // inserts it.
    if (!old.empty()) {
        const int64_t previous = Number(old[0][0]);
        // An equal score changes nothing either: the old seq stays, and with it the earlier place
        // among ties.
        if (previous >= score) {
            return;
        }
        db.Query("UPDATE best SET score = $3, seq = $4 WHERE board = $1 AND player_id = $2",
                 {board, run.playerId, score, seq});
        // `n` is the number of `best` rows with that score on that board, so a player who moves
        // from 400 to 500 must leave the 400 count before joining the 500 count below. A count
        // that reaches 0 keeps its row and adds nothing to the sums.
        db.Query("UPDATE score_counts SET n = n - 1 WHERE board = $1 AND score = $2",
                 {board, previous});
    } else {
        db.Query("INSERT INTO best (board, player_id, score, seq) VALUES ($1, $2, $3, $4)",
                 {board, run.playerId, score, seq});
    }
    db.Query("INSERT INTO score_counts (board, score, n) VALUES ($1, $2, 1) ON CONFLICT (board, "
             "score) DO UPDATE SET n = score_counts.n + 1",
             {board, score});
}

} // namespace

// The result is returned by value and is complete before the connection goes back. Helpers such as
// Raise and StandingOf are given `db` instead of calling With themselves, since a nested call
// would take a second connection, outside the open transaction.
template <typename Work> auto LeaderboardStore::With(Work&& work) {
    // The connection goes back to the pool after the call, its transaction undone if it is
    // still open (a throw); a broken one is dropped.
    auto giveBack = [this](SqlConnection* connection) {
        // Rollback runs before Give asks Usable, so a link found broken during the rollback is not
        // pooled.
        connection->Rollback();
        Give(std::unique_ptr<SqlConnection>(connection));
    };
    // The lease is the connection's only owner while `work` runs, so no two threads use one
    // connection at once. If Take throws, there is no lease and nothing to give back.
    const std::unique_ptr<SqlConnection, decltype(giveBack)> lease(Take().release(), giveBack);
    return work(*lease);
}

LeaderboardStore::LeaderboardStore(Connect connect) : connect(std::move(connect)) {
    // Opens the first connection and leaves it in the pool. If the database cannot be reached, the
    // exception leaves the constructor and no store exists.
    With([](SqlConnection& db) { db.CreateSchema(); });
}

std::unique_ptr<LeaderboardStore> LeaderboardStore::Open(const std::string& database,
                                                         const std::filesystem::path& dataDir) {
    if (database.starts_with("postgresql://") || database.starts_with("postgres://")) {
        // The lambdas here hold copies of the URL or path, because the store calls them later,
        // whenever the pool is empty.
        return std::make_unique<LeaderboardStore>(
            [database] { return std::make_unique<PostgresConnection>(database); });
    }
    std::filesystem::create_directories(dataDir);
    const std::filesystem::path file = dataDir / "leaderboard.sqlite";
    return std::make_unique<LeaderboardStore>(
        [file] { return std::make_unique<SqliteConnection>(file); });
}

std::unique_ptr<SqlConnection> LeaderboardStore::Take() {
    {
        // The lock covers only the look into `idle`. connect() runs after it is released, so a
        // slow connection attempt does not block threads that could use or return a pooled one.
        const std::lock_guard lock(mutex);
        if (!idle.empty()) {
            std::unique_ptr<SqlConnection> connection = std::move(idle.back());
            idle.pop_back();
            return connection;
        }
    }
    return connect();
}

void LeaderboardStore::Give(std::unique_ptr<SqlConnection> connection) {
    // Returning here destroys the connection, and a later Take opens a new one when none is idle.
    if (!connection->Usable()) {
        return;
    }
    const std::lock_guard lock(mutex);
    // There is no upper limit: the pool grows to the largest number of connections that were in
    // use at once.
    idle.push_back(std::move(connection));
}

void LeaderboardStore::AddPlayer(const std::string& id, const std::string& secretHash) {
    With([&](SqlConnection& db) {
        db.Query("INSERT INTO players (id, secret_hash) VALUES ($1, $2)", {id, secretHash});
    });
}

std::optional<PlayerRecord> LeaderboardStore::FindPlayer(const std::string& id) {
    return With([&](SqlConnection& db) -> std::optional<PlayerRecord> {
        const auto rows = db.Query("SELECT id, secret_hash, name FROM players WHERE id = $1", {id});
        if (rows.empty()) {
            return std::nullopt;
        }
        // The fields follow the SELECT's column order, so the two must change together.
        return PlayerRecord{rows[0][0], rows[0][1], rows[0][2]};
    });
}

void LeaderboardStore::SetName(const std::string& id, const std::string& name) {
    With([&](SqlConnection& db) {
        db.Query("UPDATE players SET name = $2 WHERE id = $1", {id, name});
    });
}

SubmitOutcome LeaderboardStore::Submit(const RunRecord& run) {
    SubmitOutcome outcome;
    // Serializable writes that lose a race are run again; the loser saw nothing of its own.
    for (int attempt = 0;; ++attempt) {
        // A conflict leaves With before it reaches the catch, so the failed transaction is undone
        // and its connection returned before the wait. The next attempt starts from BeginWrite and
        // sets `outcome` afresh.
        try {
            With([&](SqlConnection& db) {
                db.BeginWrite();
                const auto inserted =
                    db.Query("INSERT INTO runs (hash, player_id, score, day, replay) VALUES ($1, "
                             "$2, $3, $4, $5) ON CONFLICT (hash) DO NOTHING RETURNING seq",
                             {run.hash, run.playerId, int64_t{run.score}, run.day, run.replay});
                // No returned seq means the hash is already stored. The boards are then left
                // alone, and the stored run's owner decides between Repeated and OtherPlayer.
                if (inserted.empty()) {
                    const auto owner =
                        db.Query("SELECT player_id FROM runs WHERE hash = $1", {run.hash});
                    outcome.kind = !owner.empty() && owner[0][0] == run.playerId
                                       ? SubmitOutcome::Kind::Repeated
                                       : SubmitOutcome::Kind::OtherPlayer;
                } else {
                    const int64_t seq = Number(inserted[0][0]);
                    // The run must be inserted first, because its seq is what `best` refers to.
                    // The two boards are raised independently: with an all-time best of 900 and
                    // 400 today, a run of 500 changes only the day's board.
                    Raise(db, run, kAllTime, seq);
                    Raise(db, run, run.day, seq);
                    outcome.kind = SubmitOutcome::Kind::Stored;
                }
                // Read inside the same transaction, so it includes a raise made just above. For a
                // repeated run or another player's run it is still the submitter's own best, or 0
                // without one.
                const auto best =
                    db.Query("SELECT score FROM best WHERE board = $1 AND player_id = $2",
                             {kAllTime, run.playerId});
                outcome.best = best.empty() ? 0 : static_cast<int32_t>(Number(best[0][0]));
                db.Commit();
            });
            return outcome;
        } catch (const StoreConflict&) {
            // `attempt` starts at 0, so the 21st conflict in a row goes to the caller.
            if (attempt >= 20) {
                throw;
            }
            // Writers that lost to each other must not meet again at once: a growing, jittered
            // wait.
            thread_local std::minstd_rand jitter(
                static_cast<unsigned>(std::hash<std::thread::id>{}(std::this_thread::get_id())));
            // The wait is 1 ms after the first conflict, 1 to 8 ms when `attempt` is 3, and 1 to
            // 64 ms from 6 on, where the bound stops growing.
            const unsigned bound = 1U << std::min(attempt, 6);
            std::this_thread::sleep_for(std::chrono::milliseconds(1 + jitter() % bound));
        }
    }
}

std::vector<BoardRow> LeaderboardStore::Top(const std::string& board, int limit) {
    return With([&](SqlConnection& db) {
        std::vector<BoardRow> rows;
        int64_t rank = 0;
        for (const SqlRow& row : db.Query(kTop, {board, int64_t{limit}})) {
            // Ranks are positions from 1, so players with equal scores still get different ranks.
            rows.push_back(RowOf(row, ++rank));
        }
        return rows;
    });
}

namespace {

struct Standing {
    int64_t rank = 0;
    int64_t score = 0;
    int64_t seq = 0;
    std::string name;
};

std::optional<Standing> StandingOf(SqlConnection& db, const std::string& board,
                                   const std::string& playerId) {
    const auto me = db.Query("SELECT b.score, b.seq, p.name FROM best b JOIN players p ON p.id = "
                             "b.player_id WHERE b.board = $1 AND b.player_id = $2",
                             {board, playerId});
    if (me.empty()) {
        return std::nullopt;
    }
    Standing standing{0, Number(me[0][0]), Number(me[0][1]), me[0][2]};
    // Summing the counts reads one row per distinct higher score instead of one per player.
    const auto above =
        db.Query("SELECT COALESCE(SUM(n), 0) FROM score_counts WHERE board = $1 AND score > $2",
                 {board, standing.score});
    const auto ties =
        db.Query("SELECT COUNT(*) FROM best WHERE board = $1 AND score = $2 AND seq < $3",
                 {board, standing.score, standing.seq});
    // With scores 900, 700 (seq 3) and 700 (seq 8), the player with seq 8 has 1 above and 1
    // earlier tie, so the rank is 1 + 1 + 1 = 3.
    standing.rank = Number(above[0][0]) + Number(ties[0][0]) + 1;
    return standing;
}

} // namespace

std::optional<int64_t> LeaderboardStore::Rank(const std::string& board,
                                              const std::string& playerId) {
    return With([&](SqlConnection& db) -> std::optional<int64_t> {
        const auto standing = StandingOf(db, board, playerId);
        if (!standing) {
            return std::nullopt;
        }
        return standing->rank;
    });
}

BoardWindow LeaderboardStore::Around(const std::string& board, const std::string& playerId, int n) {
    return With([&](SqlConnection& db) {
        BoardWindow window;
        const auto standing = StandingOf(db, board, playerId);
        if (!standing) {
            return window;
        }
        window.rank = standing->rank;
        auto above = Nearest(db, kTiesAbove, kAbove, board, standing->score, standing->seq, n);
        std::reverse(above.begin(), above.end());
        // Counts back from the player's rank by the rows found, which may be fewer than `n`: at
        // rank 3 with n = 5 there are 2 rows above, so numbering starts at 1 and the player's own
        // row gets 3 again.
        int64_t rank = standing->rank - static_cast<int64_t>(above.size());
        for (const SqlRow& row : above) {
            window.rows.push_back(RowOf(row, rank++));
        }
        window.rows.push_back(
            BoardRow{rank++, playerId, standing->name, static_cast<int32_t>(standing->score)});
        for (const SqlRow& row :
             Nearest(db, kTiesBelow, kBelow, board, standing->score, standing->seq, n)) {
            window.rows.push_back(RowOf(row, rank++));
        }
        return window;
    });
}

std::optional<std::string> LeaderboardStore::Replay(const std::string& board,
                                                    const std::string& playerId) {
    return With([&](SqlConnection& db) -> std::optional<std::string> {
        // best.seq names the run that set the player's best on this board, so the all-time and day
        // boards can give different replays.
        const auto rows = db.Query("SELECT r.replay FROM best b JOIN runs r ON r.seq = b.seq "
                                   "WHERE b.board = $1 AND b.player_id = $2",
                                   {board, playerId});
        if (rows.empty()) {
            return std::nullopt;
        }
        return rows[0][0];
    });
}

void LeaderboardStore::Ping() {
    // Failing to open a connection and failing to run the query both reach the caller as
    // exceptions.
    With([](SqlConnection& db) { db.Query("SELECT 1", {}); });
}
