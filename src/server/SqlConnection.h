#pragma once
// One connection to the leaderboard's database. The board logic (LeaderboardStore) is written
// once against this; SQLite and PostgreSQL each implement it.
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Every value goes to the database as a bound parameter, never into the SQL text.
using SqlValue = std::variant<int64_t, std::string_view>;
// Columns as text; NULL reads as "".
using SqlRow = std::vector<std::string>;

// The database is out of reach: the request is answered 503 and tried again later.
struct StoreUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// A write lost a race with another transaction and may simply be run again.
struct StoreConflict : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    // Parameters are written $1, $2, ... and numbered in the order of their first use.
    virtual std::vector<SqlRow> Query(std::string_view sql,
                                      std::initializer_list<SqlValue> params) = 0;
    // A transaction that sees and writes as if alone (SQLite: immediate; PostgreSQL:
    // serializable, whose losers throw StoreConflict).
    virtual void BeginWrite() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    // False once the link to the server broke; the pool then drops this connection.
    virtual bool Usable() const = 0;
    // The tables and indexes, created when missing; safe to run from several processes.
    virtual void CreateSchema() = 0;
};
