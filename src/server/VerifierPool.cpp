/*
 * Spreads run checks over a set of child processes, each joined by two pipes. Check borrows an
 * idle worker, sends it the link, waits for the answer until a deadline and puts the worker back;
 * one that gives no usable answer is killed and replaced by Spawn. The mutex guards the idle list
 * alone, so checks run side by side, each with a worker of its own.
 */
#include "server/VerifierPool.h"

#include "server/FramePipe.h"
#include "server/VerifyWorker.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <stdexcept>

extern char** environ;

VerifierPool::VerifierPool(Config config) : config(std::move(config)) {
    for (int i = 0; i < this->config.workers; ++i) {
        idle.push_back(Spawn());
    }
}

VerifierPool::~VerifierPool() {
    for (Worker& worker : idle) {
        Stop(worker);
    }
}

VerifierPool::Worker VerifierPool::Spawn() const {
    std::array<int, 2> toWorker{};
    std::array<int, 2> fromWorker{};
    // O_CLOEXEC keeps these descriptors out of other children, which would otherwise hold a pipe
    // open after its worker is gone. The dup2 copies at 0 and 1 lack the flag and survive into the
    // new program.
    if (pipe2(toWorker.data(), O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot make a pipe for a verifier");
    }
    if (pipe2(fromWorker.data(), O_CLOEXEC) != 0) {
        close(toWorker[0]);
        close(toWorker[1]);
        throw std::runtime_error("cannot make a pipe for a verifier");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toWorker[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromWorker[1], 1);
    std::vector<char*> argv;
    argv.reserve(config.command.size() + 1);
    for (const std::string& part : config.command) {
        argv.push_back(const_cast<char*>(part.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the child's ends; while it held the write end, a dead worker would never
    // show as end of file.
    close(toWorker[0]);
    close(fromWorker[1]);
    if (failed != 0) {
        close(toWorker[1]);
        close(fromWorker[0]);
        throw std::runtime_error("cannot start the verifier " + config.command[0]);
    }
    return Worker{pid, toWorker[1], fromWorker[0]};
}

void VerifierPool::Stop(Worker& worker) {
    close(worker.in);
    close(worker.out);
    kill(worker.pid, SIGKILL);
    // Collects the killed process, which would otherwise stay as a zombie. The reset after it
    // gives the pid that Check tests to see whether a replacement is due.
    waitpid(worker.pid, nullptr, 0);
    worker = Worker{};
}

RunCheck VerifierPool::Check(std::string_view link) {
    Worker worker;
    {
        std::unique_lock lock(mutex);
        // Waits at most queueTime and then answers Busy, leaving the run unjudged.
        if (!freed.wait_for(lock, config.queueTime, [this] { return !idle.empty(); })) {
            RunCheck busy;
            busy.status = RunCheck::Status::Busy;
            busy.message = "every verifier is busy";
            return busy;
        }
        worker = idle.back();
        idle.pop_back();
    }
    // The clock starts once a worker is in hand, so time spent queuing does not count against the
    // run.
    const auto deadline = std::chrono::steady_clock::now() + config.runTime;
    std::optional<RunCheck> check;
    if (FramePipe::Write(worker.in, link)) {
        const auto answer = FramePipe::Read(worker.out, VerifyWorker::kMaxMessage, deadline);
        if (answer) {
            check = VerifyWorker::Decode(*answer);
        }
    }
    if (!check) {
        // Overran its time or died on the run: either way the run is refused, and the
        // worker replaced so that the next run starts from a clean process.
        const bool late = std::chrono::steady_clock::now() >= deadline;
        Stop(worker);
        check.emplace();
        check->status = late ? RunCheck::Status::TooLong : RunCheck::Status::Malformed;
        check->message = late ? "the run took longer to replay than any run may"
                              : "the run stopped the verifier";
    }
    if (worker.pid < 0) {
        try {
            // Started outside the lock, so other checks need not wait for it.
            worker = Spawn();
        } catch (const std::runtime_error& error) {
            // One verifier fewer: the others go on, and the line says why.
            std::fprintf(stderr, "hueroll-server: %s\n", error.what());
            return *check;
        }
    }
    {
        const std::lock_guard lock(mutex);
        idle.push_back(worker);
    }
    freed.notify_one();
    return *check;
}
