/*
 * Runs the store's SQL on one PostgreSQL connection through libpq. Query turns its parameters into
 * text, has Prepared find or create the server-side statement, executes it and copies every field
 * out as a string. Exec sends fixed commands such as the schema and the transaction statements.
 * Failed results go to Fail, which sorts them into StoreConflict, StoreUnavailable or a plain
 * runtime_error; the store's retry loop depends on that split.
 */
#include "server/PostgresConnection.h"

#include <libpq-fe.h>

#include <array>
#include <memory>
#include <stdexcept>

namespace {

// The advisory lock that makes creating the schema safe from several processes at once.
const char* kSchema = R"sql(
BEGIN;
SELECT pg_advisory_xact_lock(727001);
CREATE TABLE IF NOT EXISTS players (
    id TEXT PRIMARY KEY,
    secret_hash TEXT NOT NULL,
    name TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS runs (
    seq BIGSERIAL PRIMARY KEY,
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
    seq BIGINT NOT NULL REFERENCES runs(seq),
    PRIMARY KEY (board, player_id)
);
CREATE INDEX IF NOT EXISTS best_order ON best (board, score DESC, seq);
CREATE TABLE IF NOT EXISTS score_counts (
    board TEXT NOT NULL,
    score INTEGER NOT NULL,
    n BIGINT NOT NULL,
    PRIMARY KEY (board, score)
);
COMMIT;
)sql";

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// A null result, which libpq gives when it runs out of memory, has a fatal status and so counts as
// a failure.
bool IsOk(const PGresult* result) {
    const ExecStatusType status = PQresultStatus(result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

} // namespace

PostgresConnection::PostgresConnection(const std::string& url) {
    // A server that does not answer is an outage after a few seconds, not a hung request.
    const std::array<const char*, 3> keys = {"dbname", "connect_timeout", nullptr};
    const std::array<const char*, 3> values = {url.c_str(), "3", nullptr};
    // The final 1 lets libpq expand "dbname" as a whole connection string, which is how the URL is
    // accepted there.
    conn = PQconnectdbParams(keys.data(), values.data(), 1);
    if (PQstatus(conn) != CONNECTION_OK) {
        // The message names host and port; libpq leaves the password out of it.
        const std::string text = conn ? PQerrorMessage(conn) : "out of memory";
        // The destructor does not run when the constructor throws, so the handle is freed here,
        // after its message has been copied.
        PQfinish(conn);
        conn = nullptr;
        throw StoreUnavailable("PostgreSQL: " + text);
    }
}

PostgresConnection::~PostgresConnection() {
    PQfinish(conn);
}

bool PostgresConnection::Usable() const {
    return conn && PQstatus(conn) == CONNECTION_OK;
}

// Takes ownership of `result` and never returns normally. The SQLSTATE is copied first because
// `field` points into the result that PQclear frees.
void PostgresConnection::Fail(PGresult* result, std::string_view what) {
    const char* field = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const std::string state = field ? field : "";
    const std::string text = std::string(what) + ": " + PQerrorMessage(conn);
    PQclear(result);
    // Serialization failure and deadlock: the transaction can succeed if it is run again from the
    // start.
    if (state == "40001" || state == "40P01") {
        throw StoreConflict(text);
    }
    // Class 08 is the link, 57P0x a server shutting down or starting; 53 out of resources.
    if (!Usable() || state.empty() || state.starts_with("08") || state.starts_with("57P") ||
        state.starts_with("53")) {
        throw StoreUnavailable(text);
    }
    throw std::runtime_error(text);
}

void PostgresConnection::Exec(const char* sql) {
    PGresult* result = PQexec(conn, sql);
    if (!IsOk(result)) {
        Fail(result, "exec");
    }
    PQclear(result);
}

void PostgresConnection::CreateSchema() {
    Exec(kSchema);
}

const std::string& PostgresConnection::Prepared(std::string_view sql, int count) {
    std::string key(sql);
    const auto found = statements.find(key);
    if (found != statements.end()) {
        return found->second;
    }
    // The name is recorded only after the server accepts the statement, so a failed prepare leaves
    // its number free for the next one. Statements belong to one connection, so each connection
    // prepares its own.
    std::string name = "q" + std::to_string(statements.size());
    PGresult* result = PQprepare(conn, name.c_str(), key.c_str(), count, nullptr);
    if (!IsOk(result)) {
        Fail(result, "prepare");
    }
    PQclear(result);
    return statements.emplace(std::move(key), std::move(name)).first->second;
}

std::vector<SqlRow> PostgresConnection::Query(std::string_view sql,
                                              std::initializer_list<SqlValue> params) {
    std::vector<std::string> texts;
    texts.reserve(params.size());
    for (const SqlValue& value : params) {
        if (const auto* number = std::get_if<int64_t>(&value)) {
            texts.push_back(std::to_string(*number));
        } else {
            texts.emplace_back(std::get<std::string_view>(value));
        }
    }
    // Pointers are taken only once `texts` is complete, since growing it could move the strings.
    // They are passed without lengths, so a value ends at its first zero byte.
    std::vector<const char*> pointers;
    pointers.reserve(texts.size());
    for (const std::string& text : texts) {
        pointers.push_back(text.c_str());
    }
    const int count = static_cast<int>(pointers.size());
    const std::string& name = Prepared(sql, count);
    PGresult* raw = PQexecPrepared(conn, name.c_str(), count, pointers.data(), nullptr, nullptr, 0);
    if (!IsOk(raw)) {
        Fail(raw, "query");
    }
    const Result result(raw, &PQclear);
    const int tuples = PQntuples(raw);
    const int fields = PQnfields(raw);
    std::vector<SqlRow> rows(static_cast<size_t>(tuples));
    for (int r = 0; r < tuples; ++r) {
        SqlRow& row = rows[static_cast<size_t>(r)];
        row.reserve(static_cast<size_t>(fields));
        for (int f = 0; f < fields; ++f) {
            // SQL NULL arrives as an empty string, so callers cannot tell the two apart.
            row.emplace_back(PQgetvalue(raw, r, f));
        }
    }
    return rows;
}

void PostgresConnection::BeginWrite() {
    // At this level PostgreSQL may refuse a statement or the COMMIT itself when concurrent writers
    // clash, and Fail turns that into StoreConflict.
    Exec("BEGIN ISOLATION LEVEL SERIALIZABLE");
}

void PostgresConnection::Commit() {
    Exec("COMMIT");
}

void PostgresConnection::Rollback() {
    // An idle connection needs no round trip. A failed transaction is not idle and must be ended
    // before the connection can run other statements. The result is ignored, as a link lost here
    // shows in Usable.
    if (Usable() && PQtransactionStatus(conn) != PQTRANS_IDLE) {
        PQclear(PQexec(conn, "ROLLBACK"));
    }
}
