#pragma once
#include "platform/Prefs.h"
#include "platform/SavedReplays.h"
#include "store/SqliteFile.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3_stmt;

// Saved preferences in `<data dir>/prefs.sqlite3` (WAL journal). Every value is cached at open;
// reads never touch the file. Writes are queued and committed as one transaction by EndFrame,
// Flush, Commit and the destructor; a failed commit keeps every change and is retried at the
// next. A store a full disk keeps from opening is tried again once a second of frames. Main thread
// only. Never throws: an unreadable file is moved aside and replaced by a fresh one; a store that
// cannot be written is read if it can be and then kept in memory only.
// Replays live in a table of their own ("replays") and are committed with the values.
class SqlitePrefs : public SavedPrefs, public SavedReplays {
public:
    explicit SqlitePrefs(const std::filesystem::path& dataDir);
    ~SqlitePrefs() override;
    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;

    bool HasKey(std::string_view key) const override;
    int32_t GetInt(std::string_view key) const override;
    int32_t GetInt(std::string_view key, int32_t fallback) const override;
    void SetInt(std::string_view key, int32_t value) override;
    const int32_t* Slot(std::string_view key) const override;
    void Flush() override;
    void EndFrame() override;
    std::vector<std::pair<std::string, int32_t>> All() const override;
    void PutReplay(std::string_view name, std::span<const uint8_t> bytes) override;
    std::vector<uint8_t> GetReplay(std::string_view name) const override;

    // Commits the pending writes now (the driver calls it when the app goes to the background).
    void Commit();
    // False when the store lives in memory only.
    bool Persistent() const { return file.Db() != nullptr; }

private:
    struct Entry {
        int32_t value = 0;
        bool dirty = false;
    };
    using Cache = std::map<std::string, Entry, std::less<>>;

    SqliteFile::Result CheckSchema();
    SqliteFile::Result PrepareStatements();
    SqliteFile::Result Load();
    SqliteFile::Result LoadReplays();
    bool WriteReplays();
    void FinalizeStatements();
    // Opens the store that a full disk kept closed; false while it still cannot.
    bool Reopen();
    void Close();
    bool WriteDirty();
    // Ends a transaction a failed write left open; true.
    bool RollBack();

    SqliteFile file;
    std::filesystem::path path;
    Cache values;
    // Entries written since the last commit; map nodes never move, so the iterators stay valid.
    std::vector<Cache::iterator> dirty;
    std::map<std::string, std::vector<uint8_t>, std::less<>> replays;
    // Names of the replays put since the last commit.
    std::vector<std::string> dirtyReplays;
    sqlite3_stmt* beginStmt = nullptr;
    sqlite3_stmt* commitStmt = nullptr;
    sqlite3_stmt* rollbackStmt = nullptr;
    sqlite3_stmt* upsertStmt = nullptr;
    sqlite3_stmt* replayStmt = nullptr;
    bool commitFailing = false;
    // Opened on a full disk: the changes are kept dirty and the store tried again now and then.
    bool reopen = false;
    int untilReopen = 0;
};
