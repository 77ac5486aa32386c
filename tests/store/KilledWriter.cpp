/*
 * A forked child runs the writer and sends its commit numbers through a pipe. The parent reads up
 * to `reports` of them, kills the child, waits for it, then drains the pipe so the last number
 * sent is the result.
 */
#include "store/KilledWriter.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace {
bool ReadInt(int fd, int32_t& value) {
    char* out = reinterpret_cast<char*>(&value);
    size_t got = 0;
    while (got < sizeof value) {
        const ssize_t n = read(fd, out + got, sizeof value - got);
        if (n <= 0) {
            return false;
        }
        got += size_t(n);
    }
    return true;
}
} // namespace

int32_t KillAfterReports(int reports, const std::function<void(const CommitReport&)>& writer) {
    int fds[2] = {-1, -1};
    if (pipe(fds) != 0) {
        return -1;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        writer([fd = fds[1]](int32_t commit) {
            if (write(fd, &commit, sizeof commit) != sizeof commit) {
                _exit(1);
            }
        });
        _exit(1);
    }
    // The parent drops its own write end, or the drain after the kill would wait forever instead
    // of meeting end of file.
    close(fds[1]);
    int32_t reported = -1;
    for (int n = 0; child > 0 && n < reports && ReadInt(fds[0], reported); ++n) {
    }
    if (child > 0) {
        kill(child, SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Commits reported between the last read and the kill count too.
    while (ReadInt(fds[0], reported)) {
    }
    close(fds[0]);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? reported : -1;
}
