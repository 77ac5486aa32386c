#pragma once
// Runs a replay headless on the engine core and compares what it gives with what it claims.
#include "replay/Replay.h"
#include "replay/ReplayCodec.h"

#include <cstdint>
#include <string>

struct ReplayVerdict {
    ReplayClaims claimed;
    ReplayClaims simulated;
    uint32_t stepsRun = 0;
    // The run's last step tallied a game over, as a recorded run's does; else `simulated`
    // holds the state after the last step.
    bool tallied = false;
    // Set when the replay was refused before running (over the step bound).
    std::string error;

    bool Agree() const { return error.empty() && tallied && claimed == simulated; }
};

class ReplayVerifier {
public:
    struct Limits {
        uint32_t maxSteps = ReplayCodec::kMaxSteps;
    };

    // Resets the process's engine core (its saved preferences, services and audio with it)
    // and the game's process-wide state before the run and after it, so it may be called
    // again and again; one call at a time in a process (the core is process-wide). The account
    // settings of the build (Build()) are the caller's: the same ones the run was played with.
    static ReplayVerdict Verify(const Replay& replay, const Limits& limits);
    static ReplayVerdict Verify(const Replay& replay) { return Verify(replay, Limits{}); }
};
