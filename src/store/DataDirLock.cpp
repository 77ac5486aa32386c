#include "store/DataDirLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

DataDirLock::DataDirLock(const std::filesystem::path& dataDir) {
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    fd = open((dataDir / "lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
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
