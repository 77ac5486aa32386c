#include "store/Statement.h"

#include <sqlite3.h>

Statement::Statement(sqlite3* db, const char* sql) {
    code = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
}

Statement::~Statement() {
    sqlite3_finalize(stmt);
}

Statement& Statement::Bind(int index, const std::string& text) {
    sqlite3_bind_text(stmt, index, text.c_str(), int(text.size()), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::Bind(int index, int64_t value) {
    sqlite3_bind_int64(stmt, index, value);
    return *this;
}

bool Statement::Row() {
    return Step() == SQLITE_ROW;
}

bool Statement::Run() {
    return Step() == SQLITE_DONE;
}

int Statement::Step() {
    if (stmt && (code == SQLITE_OK || code == SQLITE_ROW)) {
        code = sqlite3_step(stmt);
    }
    return code;
}

std::string Statement::Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, size_t(sqlite3_column_bytes(stmt, column))) : "";
}

int64_t Statement::Int(int column) const {
    return sqlite3_column_int64(stmt, column);
}

int Statement::Type(int column) const {
    return sqlite3_column_type(stmt, column);
}

std::vector<uint8_t> Statement::Blob(int column) const {
    const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(stmt, column));
    return data ? std::vector<uint8_t>(data, data + sqlite3_column_bytes(stmt, column))
                : std::vector<uint8_t>{};
}
