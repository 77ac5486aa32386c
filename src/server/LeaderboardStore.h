#pragma once
// Players, their verified runs and the boards, on SQLite or PostgreSQL (SqlConnection). Boards
// are keyed by name: "alltime", or a UTC day "YYYY-MM-DD". Every method may throw
// StoreUnavailable when the database is out of reach.
#include "server/SqlConnection.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct BoardRow {
    int64_t rank = 0;
    std::string id;
    std::string name;
    int32_t score = 0;
};

struct PlayerRecord {
    std::string id;
    // Hex SHA-256 of the player's secret; the secret itself is never stored.
    std::string secretHash;
    std::string name;
};

// A run that replayed to its claims.
struct RunRecord {
    std::string playerId;
    // Hex SHA-256 of the replay's canonical bytes: one run is stored once.
    std::string hash;
    int32_t score = 0;
    std::string day;
    std::string replay;
};

struct SubmitOutcome {
    enum class Kind { Stored, Repeated, OtherPlayer };
    Kind kind = Kind::Stored;
    // The player's all-time best after the submission.
    int32_t best = 0;
};

struct BoardWindow {
    std::optional<int64_t> rank;
    std::vector<BoardRow> rows;
};

class LeaderboardStore {
public:
    using Connect = std::function<std::unique_ptr<SqlConnection>()>;
    static constexpr const char* kAllTime = "alltime";

    explicit LeaderboardStore(Connect connect);
    // "postgresql://..." or "postgres://..." for PostgreSQL, else SQLite in `dataDir`.
    static std::unique_ptr<LeaderboardStore> Open(const std::string& database,
                                                  const std::filesystem::path& dataDir);

    void AddPlayer(const std::string& id, const std::string& secretHash);
    std::optional<PlayerRecord> FindPlayer(const std::string& id);
    void SetName(const std::string& id, const std::string& name);
    SubmitOutcome Submit(const RunRecord& run);
    std::vector<BoardRow> Top(const std::string& board, int limit);
    std::optional<int64_t> Rank(const std::string& board, const std::string& playerId);
    // The player's row with up to `n` rows above and below; no rows when not on the board.
    BoardWindow Around(const std::string& board, const std::string& playerId, int n);
    std::optional<std::string> Replay(const std::string& board, const std::string& playerId);
    // Throws StoreUnavailable unless the database answers.
    void Ping();

private:
    std::unique_ptr<SqlConnection> Take();
    void Give(std::unique_ptr<SqlConnection> connection);
    template <typename Work> auto With(Work&& work);

    Connect connect;
    std::mutex mutex;
    std::vector<std::unique_ptr<SqlConnection>> idle;
};
