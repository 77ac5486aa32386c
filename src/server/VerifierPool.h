#pragma once
// Runs are checked in a pool of worker processes, one run at a time each: the engine core is
// process-wide, and a process of its own also bounds what a hostile run can do. A worker that
// overruns its time is killed and replaced, and its run refused as too long.
#include "server/RunChecker.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

class VerifierPool : public RunChecker {
public:
    struct Config {
        // The worker's command line: a program that runs VerifyWorker.
        std::vector<std::string> command;
        int workers = 1;
        // Wall-clock time one run may take.
        std::chrono::milliseconds runTime{20000};
        // How long a run waits for a free worker before the server says it is busy.
        std::chrono::milliseconds queueTime{30000};
    };

    explicit VerifierPool(Config config);
    ~VerifierPool() override;
    VerifierPool(const VerifierPool&) = delete;
    VerifierPool& operator=(const VerifierPool&) = delete;

    RunCheck Check(std::string_view link) override;

private:
    struct Worker {
        pid_t pid = -1;
        int in = -1;
        int out = -1;
    };
    Worker Spawn() const;
    static void Stop(Worker& worker);

    Config config;
    std::mutex mutex;
    std::condition_variable freed;
    std::vector<Worker> idle;
};
