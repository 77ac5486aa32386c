#pragma once
#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

// A prepared statement that finalises itself. A statement that did not prepare runs and
// yields no row.
class Statement {
public:
    Statement(sqlite3* db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, const std::string& text);
    Statement& Bind(int index, int64_t value);
    // Steps once: true while it yields a row / when it ran to its end.
    bool Row();
    bool Run();
    std::string Text(int column) const;
    int64_t Int(int column) const;
    int Type(int column) const;

private:
    sqlite3_stmt* stmt = nullptr;
};
