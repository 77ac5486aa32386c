#pragma once
// A file layer under SQLite that fails on request, as a full disk or a read-only file does.
// While it lives it is the default layer of every new connection.
class FaultVfs {
public:
    FaultVfs();
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    // Every write and truncate fails with "database or disk is full".
    static void FailWrites(bool fail);
    // A disk of `bytes` for every file opened through the layer (databases, journals, their
    // indexes): a write or an index that would take the files past it fails, as on a full
    // disk; 0 lifts the limit.
    static void LimitDisk(long long bytes);
    // The bytes the files take now.
    static long long Used();
    // Database files opened from now on are opened read-only, as a read-only file would be.
    static void OpenReadOnly(bool readOnly);
    // True when some database was opened, each one's writes have all been synced, and none
    // was written while its write-ahead journal held frames not yet synced.
    static bool SyncedInOrder();
};
