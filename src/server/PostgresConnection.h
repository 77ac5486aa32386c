#pragma once
#include "server/SqlConnection.h"

#include <string>
#include <unordered_map>

struct pg_conn;
struct pg_result;

// The deployment's store: a PostgreSQL server that any number of processes share.
class PostgresConnection : public SqlConnection {
public:
    // `url`: postgresql://user@host:port/name (or any libpq connection string).
    explicit PostgresConnection(const std::string& url);
    ~PostgresConnection() override;
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    std::vector<SqlRow> Query(std::string_view sql,
                              std::initializer_list<SqlValue> params) override;
    void BeginWrite() override;
    void Commit() override;
    void Rollback() override;
    bool Usable() const override;
    void CreateSchema() override;

private:
    const std::string& Prepared(std::string_view sql, int count);
    // Throws what the failed result means: a conflict, an outage, or a fault of ours.
    [[noreturn]] void Fail(pg_result* result, std::string_view what);
    void Exec(const char* sql);

    pg_conn* conn = nullptr;
    std::unordered_map<std::string, std::string> statements;
};
