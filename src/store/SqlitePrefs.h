#pragma once
#include "platform/Prefs.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// Saved preferences in `<data dir>/prefs.sqlite3` (WAL journal). Every value is cached at open;
// reads never touch the file. Writes are queued and committed as one transaction by EndFrame,
// Flush, Commit and the destructor; a failed commit keeps every change and is retried at the
// next. Main thread only. Never throws: an unreadable file is moved aside and replaced by a
// fresh one; a store that cannot be written is read if it can be and then kept in memory only.
class SqlitePrefs : public SavedPrefs {
public:
    explicit SqlitePrefs(const std::filesystem::path& dataDir);
    ~SqlitePrefs() override;
    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;

    bool HasKey(std::string_view key) const override;
    int32_t GetInt(std::string_view key) const override;
    int32_t GetInt(std::string_view key, int32_t fallback) const override;
    void SetInt(std::string_view key, int32_t value) override;
    void Flush() override;
    void EndFrame() override;
    std::vector<std::pair<std::string, int32_t>> All() const override;

    // Commits the pending writes now (the driver calls it when the app goes to the background).
    void Commit();
    // False when the store lives in memory only.
    bool Persistent() const { return db != nullptr; }

private:
    enum class OpenResult { Ok, Unreadable, Unwritable };
    struct Entry {
        int32_t value = 0;
        bool dirty = false;
    };
    using Cache = std::map<std::string, Entry, std::less<>>;

    OpenResult OpenOrReplace(const std::filesystem::path& dataDir,
                             const std::filesystem::path& file);
    OpenResult Open(const std::filesystem::path& file);
    // Sets `openError`; a file that is not a database or is corrupt counts as unreadable.
    OpenResult Classify(int code, std::string_view what);
    OpenResult CheckIntegrity();
    OpenResult Setup();
    OpenResult CheckSchema();
    OpenResult PrepareStatements();
    OpenResult Load();
    bool MoveAside(const std::filesystem::path& file);
    // Reads the values of a store that cannot be opened for writing; false when none could be.
    bool LoadReadOnly(const std::filesystem::path& file);
    void Close();
    bool WriteDirty();
    // Ends a transaction a failed write left open; true.
    bool RollBack();
    // After a failed commit: moves the journal into the store and truncates it.
    bool MakeRoom();

    Cache values;
    // Entries written since the last commit; map nodes never move, so the iterators stay valid.
    std::vector<Cache::iterator> dirty;
    sqlite3* db = nullptr;
    sqlite3_stmt* beginStmt = nullptr;
    sqlite3_stmt* commitStmt = nullptr;
    sqlite3_stmt* rollbackStmt = nullptr;
    sqlite3_stmt* upsertStmt = nullptr;
    std::string openError;
    bool commitFailing = false;
};
