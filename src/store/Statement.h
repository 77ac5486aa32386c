#pragma once
#include <cstdint>
#include <string>
#include <vector>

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
    // The result of the prepare or of the last step: SQLITE_DONE once every row was read.
    int Code() const { return code; }
    std::string Text(int column) const;
    int64_t Int(int column) const;
    int Type(int column) const;
    std::vector<uint8_t> Blob(int column) const;

private:
    // Once a step fails or finishes, later steps give the same result.
    int Step();

    sqlite3_stmt* stmt = nullptr;
    int code = 0;
};
