#include "store/FaultVfs.h"

#include <sqlite3.h>

#include <cstring>

namespace {
bool failWrites = false;
bool openReadOnly = false;
long long journalLimit = 0;
sqlite3_vfs* real = nullptr;
sqlite3_vfs fault{};
sqlite3_io_methods methods{};

// Our file: the real one follows it in the same allocation.
struct File {
    sqlite3_file base;
    sqlite3_file* inner;
    bool journal;
};

sqlite3_file* Inner(sqlite3_file* file) {
    return reinterpret_cast<File*>(file)->inner;
}

int Close(sqlite3_file* f) {
    return Inner(f)->pMethods->xClose(Inner(f));
}
int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 at) {
    return Inner(f)->pMethods->xRead(Inner(f), out, amount, at);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 at) {
    const bool overLimit =
        journalLimit > 0 && reinterpret_cast<File*>(f)->journal && at + amount > journalLimit;
    return failWrites || overLimit ? SQLITE_FULL
                                   : Inner(f)->pMethods->xWrite(Inner(f), data, amount, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return failWrites ? SQLITE_FULL : Inner(f)->pMethods->xTruncate(Inner(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    return Inner(f)->pMethods->xSync(Inner(f), flags);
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
    return Inner(f)->pMethods->xShmMap(Inner(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Inner(f)->pMethods->xShmLock(Inner(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Inner(f)->pMethods->xShmBarrier(Inner(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Inner(f)->pMethods->xShmUnmap(Inner(f), deleteFlag);
}

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* ours = reinterpret_cast<File*>(file);
    ours->inner = reinterpret_cast<sqlite3_file*>(ours + 1);
    ours->journal = (flags & SQLITE_OPEN_WAL) != 0;
    if (openReadOnly && (flags & SQLITE_OPEN_MAIN_DB) != 0) {
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    const int code = real->xOpen(real, name, ours->inner, flags, outFlags);
    // SQLite calls xClose only on a file whose methods are set.
    ours->base.pMethods = ours->inner->pMethods ? &methods : nullptr;
    return code;
}
} // namespace

FaultVfs::FaultVfs() {
    real = sqlite3_vfs_find(nullptr);
    fault = *real;
    fault.zName = "fault";
    fault.szOsFile = int(sizeof(File)) + real->szOsFile;
    fault.xOpen = Open;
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

FaultVfs::~FaultVfs() {
    sqlite3_vfs_unregister(&fault);
    failWrites = false;
    openReadOnly = false;
    journalLimit = 0;
}

void FaultVfs::FailWrites(bool fail) {
    failWrites = fail;
}

void FaultVfs::LimitJournal(long long bytes) {
    journalLimit = bytes;
}

void FaultVfs::OpenReadOnly(bool readOnly) {
    openReadOnly = readOnly;
}
