#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct sqlite3;

// What the local platform services keep on the device, in `<data dir>/services.sqlite3`: the
// leaderboards, the notification channels and the scheduled notifications. Every write commits
// at once (they are rare: one per game over at most), in a WAL journal as the preferences are.
// Main thread only. A file that cannot be
// opened gives a log line and the services keep their data in memory for this run.
class ServiceStore {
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

    // Empty `dataDir`: in memory only.
    explicit ServiceStore(const std::filesystem::path& dataDir);
    ~ServiceStore();
    ServiceStore(const ServiceStore&) = delete;
    ServiceStore& operator=(const ServiceStore&) = delete;

    // Keeps the higher of the stored and the given score of `player`.
    void KeepBest(const std::string& board, const std::string& player, int64_t score);
    // Best first; equal scores by player name.
    std::vector<Score> Scores(const std::string& board) const;

    void PutChannel(const std::string& id, const std::string& name, const std::string& description);
    int Channels() const;

    // The new notification's identifier.
    int64_t AddNotification(const Notification& notification);
    // Due at `now` (seconds since the epoch) or earlier, soonest first.
    std::vector<Notification> Due(int64_t now) const;
    void RemoveNotification(int64_t id);
    // Of the soonest scheduled notification; the largest time when none is.
    int64_t EarliestFireTime() const;
    int PendingNotifications() const;

private:
    bool OpenFile(const std::filesystem::path& file);
    bool Exec(const char* sql);
    int Count(const char* sql) const;

    sqlite3* db = nullptr;
};
