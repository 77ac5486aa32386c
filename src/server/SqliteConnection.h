#pragma once
#include "server/SqlConnection.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

// The embedded store: one file in the data folder, WAL journal, each commit synced.
class SqliteConnection : public SqlConnection {
public:
    explicit SqliteConnection(const std::filesystem::path& file);
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    std::vector<SqlRow> Query(std::string_view sql,
                              std::initializer_list<SqlValue> params) override;
    void BeginWrite() override;
    void Commit() override;
    void Rollback() override;
    bool Usable() const override { return true; }
    void CreateSchema() override;

private:
    sqlite3_stmt* Prepared(std::string_view sql);
    void Exec(const char* sql);

    sqlite3* db = nullptr;
    // Statements are prepared once a connection: the board queries run thousands of times.
    std::unordered_map<std::string, sqlite3_stmt*> statements;
};
