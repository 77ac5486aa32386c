#pragma once
#include "store/PrefsStorage.h"
#include "store/SqliteFile.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class Statement;
struct sqlite3;

// What the local platform services keep on the device, in `<data dir>/services.sqlite3`: the
// leaderboards, the notification channels, the scheduled notifications and named text items
// (the online account and its waiting submissions). Every write commits
// at once (they are rare: one per game over at most), in a WAL journal as the preferences are.
// Main thread only. An unreadable file is moved aside as the preferences' is; one that cannot
// be written gives a log line, and the services keep their data (what could be read of the
// file, and what comes) in memory for this run. A failed write says so once until one works.
// What is read is bounded whatever the file holds: rows of another type are passed over, names
// and texts are cut, and no query returns more than its limit of rows.
class ServiceStore : public PrefsStorage {
public:
    struct Score {
        std::string player;
        int64_t score = 0;
    };
    struct Notification {
        int64_t id = 0;
        std::string channel;
        std::string title;
        std::string text;
        // Seconds since the Unix epoch.
        int64_t fireTime = 0;
    };
    static constexpr int kMaxRows = 100;
    static constexpr int kMaxNameChars = 24;
    static constexpr int kMaxTextChars = 200;

    // Empty `dataDir`: in memory only.
    explicit ServiceStore(const std::filesystem::path& dataDir);
    ~ServiceStore() override;
    ServiceStore(const ServiceStore&) = delete;
    ServiceStore& operator=(const ServiceStore&) = delete;

    // Keeps the higher of the stored and the given score of `player`.
    void KeepBest(const std::string& board, const std::string& player, int64_t score);
    // Best first, at most kMaxRows; equal scores by player name.
    std::vector<Score> Scores(const std::string& board) const;

    void PutChannel(const std::string& id, const std::string& name, const std::string& description);
    int Channels() const;

    // The new notification's identifier. One equal to a pending one (channel, title and text)
    // is not added again, so a schedule repeated after a kill keeps one; its identifier is
    // the pending one's.
    int64_t AddNotification(const Notification& notification);
    // At most `limit` due at `now` (seconds since the epoch) or earlier, soonest first.
    std::vector<Notification> Due(int64_t now, int limit = kMaxRows) const;
    void RemoveNotification(int64_t id);
    // Of the soonest scheduled notification; the largest time when none is.
    int64_t EarliestFireTime() const;
    int PendingNotifications() const;

    // Named texts (the online account, its waiting submissions): whole, as written.
    bool Available() const override { return true; }
    std::optional<std::string> Read(std::string_view name) const override;
    bool Write(std::string_view name, std::string_view text) override;

private:
    void OpenInMemory();
    SqliteFile::Result CopyIntoMemory();
    // Runs one write, emptying a full journal once; false when it failed.
    bool Write(const char* sql, const std::function<void(Statement&)>& bind);
    int Count(const char* sql) const;

    SqliteFile file;
    // The file's connection, or one in memory.
    sqlite3* db = nullptr;
    bool writeFailing = false;
};
