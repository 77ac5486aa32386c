#pragma once
#include <filesystem>

// An exclusive lock on the data folder, held while the game runs: each instance caches the
// store at open, so a second one on the same folder would overwrite the first one's progress.
// The kernel drops the lock with the process, however it ends.
class DataDirLock {
public:
    enum class Status { Held, TakenByAnother, Unavailable };

    // Creates the folder if needed. TakenByAnother: another instance holds the lock, or the
    // lock file is there but cannot be opened (a folder, another user's read-only file).
    // Unavailable: the folder or its lock file cannot be made (the store then says it plays
    // unsaved).
    explicit DataDirLock(const std::filesystem::path& dataDir);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    Status GetStatus() const { return status; }

private:
    int fd = -1;
    Status status = Status::Unavailable;
};
