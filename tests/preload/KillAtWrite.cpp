// Preloaded into the game binary by ServiceProbesTest: passes every positioned write (SQLite's
// only way to write its files) on, and kills the process with SIGKILL right after the one that
// HUEROLL_KILL_AT_WRITE numbers (from 1), as a kill landing just after it would.
#include <dlfcn.h>
#include <sys/types.h>

#include <csignal>
#include <cstdlib>

namespace {
long writes = 0;

void Count() {
    static const char* const at = std::getenv("HUEROLL_KILL_AT_WRITE");
    if (at && ++writes == std::atol(at)) {
        raise(SIGKILL);
    }
}
} // namespace

extern "C" ssize_t pwrite64(int fd, const void* data, size_t size, off_t offset) {
    using Write = ssize_t (*)(int, const void*, size_t, off_t);
    static const auto real = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "pwrite64"));
    const ssize_t written = real(fd, data, size, offset);
    Count();
    return written;
}
