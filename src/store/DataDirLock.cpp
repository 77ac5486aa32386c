#include "store/DataDirLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

DataDirLock::DataDirLock(const std::filesystem::path& dataDir) {
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    const std::filesystem::path file = dataDir / "lock";
    fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        // A lock that is there but cannot be opened (a folder, another user's read-only
        // file) may be held: only a folder where none can be made lets the game go on.
        struct stat info {};
        status = lstat(file.c_str(), &info) == 0 ? Status::TakenByAnother : Status::Unavailable;
        return;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        status = Status::Held;
        return;
    }
    status = errno == EWOULDBLOCK ? Status::TakenByAnother : Status::Unavailable;
    close(fd);
    fd = -1;
}

DataDirLock::~DataDirLock() {
    if (fd >= 0) {
        close(fd);
    }
}
