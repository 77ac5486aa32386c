/*
 * Puts a layer named "fault" between SQLite and the platform's own file layer. Open wraps each
 * file in a File, whose methods check the switches and the disk limit, note what is unsynced, and
 * then forward to the real file. The switches, byte counts and sync records are globals shared by
 * all connections, so only one FaultVfs should live at a time, and connections opened through it
 * must be closed before it goes.
 */
#include "store/FaultVfs.h"

#include <sqlite3.h>

#include <cstring>
#include <map>
#include <string>

namespace {
bool failWrites = false;
bool openReadOnly = false;
long long diskLimit = 0;
sqlite3_vfs* real = nullptr;
sqlite3_vfs fault{};
sqlite3_io_methods methods{};

// What has reached the disk, for a database and its write-ahead journal.
struct Durability {
    bool databaseUnsynced = false;
    bool journalUnsynced = false;
    // Stays set once raised: a later sync clears the two flags above but not this one.
    bool outOfOrder = false;
};
// By the database's path; map nodes never move.
std::map<std::string, Durability> durability;
// The bytes each file takes on the disk, by path (an index under its database's path + "-shm").
std::map<std::string, long long> used;

long long UsedBytes() {
    long long total = 0;
    for (const auto& [path, bytes] : used) {
        total += bytes;
    }
    return total;
}

// False when the disk has no room for `path` to take `bytes` in all.
bool Grow(const std::string& path, long long bytes) {
    long long& size = used[path];
    // Rewriting bytes a file already has needs no room, so it works even on a full disk.
    if (bytes <= size) {
        return true;
    }
    // Only the growth counts. With a limit of 100, 90 bytes used in all and 20 of them in this
    // file, growing it to 30 gives 90 + 30 - 20 = 100 and fits; growing it to 31 does not.
    if (diskLimit > 0 && UsedBytes() + bytes - size > diskLimit) {
        return false;
    }
    size = bytes;
    return true;
}

// Our file: the real one follows it in the same allocation.
struct File {
    // Must stay the first member: SQLite passes back a sqlite3_file pointer, which the methods
    // cast to File.
    sqlite3_file base;
    sqlite3_file* inner;
    bool journal;
    // Null for files other than a database and its write-ahead journal.
    Durability* state;
    // Empty for temporary files.
    std::string* path;
};

void NoteWrite(File* file) {
    if (!file->state) {
        return;
    }
    if (file->journal) {
        file->state->journalUnsynced = true;
        return;
    }
    // A power cut could leave the database holding pages whose journal frames never landed.
    file->state->outOfOrder = file->state->outOfOrder || file->state->journalUnsynced;
    file->state->databaseUnsynced = true;
}

sqlite3_file* Inner(sqlite3_file* file) {
    return reinterpret_cast<File*>(file)->inner;
}

int Close(sqlite3_file* f) {
    // SQLite owns the memory of the File itself; only this string was allocated by Open.
    delete reinterpret_cast<File*>(f)->path;
    return Inner(f)->pMethods->xClose(Inner(f));
}
int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 at) {
    return Inner(f)->pMethods->xRead(Inner(f), out, amount, at);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 at) {
    auto* file = reinterpret_cast<File*>(f);
    // The size needed is where the write ends: 4096 bytes at offset 8192 need a file of 12288.
    if (failWrites || !Grow(*file->path, at + amount)) {
        return SQLITE_FULL;
    }
    NoteWrite(file);
    return Inner(f)->pMethods->xWrite(Inner(f), data, amount, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (failWrites) {
        return SQLITE_FULL;
    }
    const int code = Inner(f)->pMethods->xTruncate(Inner(f), size);
    if (code == SQLITE_OK) {
        used[*reinterpret_cast<File*>(f)->path] = size;
    }
    return code;
}
int Sync(sqlite3_file* f, int flags) {
    const int code = Inner(f)->pMethods->xSync(Inner(f), flags);
    auto* file = reinterpret_cast<File*>(f);
    // A failed sync leaves the file marked as unsynced.
    if (code == SQLITE_OK && file->state) {
        (file->journal ? file->state->journalUnsynced : file->state->databaseUnsynced) = false;
    }
    return code;
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Inner(f)->pMethods->xFileSize(Inner(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Inner(f)->pMethods->xLock(Inner(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Inner(f)->pMethods->xUnlock(Inner(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Inner(f)->pMethods->xCheckReservedLock(Inner(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Inner(f)->pMethods->xFileControl(Inner(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Inner(f)->pMethods->xSectorSize(Inner(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Inner(f)->pMethods->xDeviceCharacteristics(Inner(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    // Regions count from 0, so region 1 of 32768 bytes needs an index of 2 * 32768 = 65536.
    // Without `extend` the index is not asked to grow, and no room is checked.
    if (extend && !Grow(*reinterpret_cast<File*>(f)->path + "-shm", (region + 1LL) * size)) {
        return SQLITE_IOERR_SHMSIZE;
    }
    return Inner(f)->pMethods->xShmMap(Inner(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Inner(f)->pMethods->xShmLock(Inner(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Inner(f)->pMethods->xShmBarrier(Inner(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    // An index that is not deleted keeps its bytes on the disk, so they stay counted.
    if (deleteFlag) {
        used.erase(*reinterpret_cast<File*>(f)->path + "-shm");
    }
    return Inner(f)->pMethods->xShmUnmap(Inner(f), deleteFlag);
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    used.erase(name);
    return real->xDelete(real, name, syncDir);
}

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* ours = reinterpret_cast<File*>(file);
    // The real file starts right behind ours, in the extra bytes the constructor asks for through
    // szOsFile.
    ours->inner = reinterpret_cast<sqlite3_file*>(ours + 1);
    ours->journal = (flags & SQLITE_OPEN_WAL) != 0;
    ours->state = nullptr;
    if (name && (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL)) != 0) {
        std::string database = name;
        if (ours->journal) {
            // Cuts "prefs.sqlite3-wal" down to "prefs.sqlite3", so the journal and its database
            // share one record and their order can be compared.
            database.resize(database.size() - std::strlen("-wal"));
        }
        ours->state = &durability[database];
    }
    // Affects the database alone; its journal keeps the flags SQLite asked for.
    if (openReadOnly && (flags & SQLITE_OPEN_MAIN_DB) != 0) {
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    const int code = real->xOpen(real, name, ours->inner, flags, outFlags);
    // SQLite calls xClose only on a file whose methods are set.
    ours->base.pMethods = ours->inner->pMethods ? &methods : nullptr;
    ours->path = ours->inner->pMethods ? new std::string(name ? name : "") : nullptr;
    sqlite3_int64 size = 0;
    // A file that already has content counts from the moment it is opened, not from its first
    // write.
    if (code == SQLITE_OK && name && ours->inner->pMethods->xFileSize(ours->inner, &size) == 0) {
        used[name] = size;
    }
    return code;
}
} // namespace

FaultVfs::FaultVfs() {
    // Has to come before the registration below, after which the default layer would be `fault`
    // itself and forwarding would never end.
    real = sqlite3_vfs_find(nullptr);
    // Copying the real layer first leaves every entry not replaced below working as before.
    fault = *real;
    fault.zName = "fault";
    fault.szOsFile = int(sizeof(File)) + real->szOsFile;
    fault.xOpen = Open;
    fault.xDelete = Delete;
    // Version 2 ends with the shared-memory methods that the write-ahead journal needs. The two
    // null entries belong to version 3, memory-mapped access, so file contents pass through Read
    // and Write.
    methods = sqlite3_io_methods{2,
                                 Close,
                                 Read,
                                 Write,
                                 Truncate,
                                 Sync,
                                 FileSize,
                                 Lock,
                                 Unlock,
                                 CheckReservedLock,
                                 FileControl,
                                 SectorSize,
                                 DeviceCharacteristics,
                                 ShmMap,
                                 ShmLock,
                                 ShmBarrier,
                                 ShmUnmap,
                                 nullptr,
                                 nullptr};
    sqlite3_vfs_register(&fault, 1);
}

// The globals outlive the object, so they are reset for the next test. Open files point into
// `durability`, which is another reason for them to be closed by now.
FaultVfs::~FaultVfs() {
    sqlite3_vfs_unregister(&fault);
    failWrites = false;
    openReadOnly = false;
    diskLimit = 0;
    durability.clear();
    used.clear();
}

void FaultVfs::FailWrites(bool fail) {
    failWrites = fail;
}

void FaultVfs::LimitDisk(long long bytes) {
    diskLimit = bytes;
}

long long FaultVfs::Used() {
    return UsedBytes();
}

void FaultVfs::OpenReadOnly(bool readOnly) {
    openReadOnly = readOnly;
}

// Journal frames still waiting for a sync do not count against the result as long as no database
// write followed them. With no database opened the answer is false, so a test cannot pass by never
// reaching the layer.
bool FaultVfs::SyncedInOrder() {
    for (const auto& [file, state] : durability) {
        if (state.databaseUnsynced || state.outOfOrder) {
            return false;
        }
    }
    return !durability.empty();
}
