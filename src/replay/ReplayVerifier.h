#pragma once
// Runs a replay headless on the engine core and compares what it gives with what it claims.
#include "replay/Replay.h"
#include "replay/ReplayCodec.h"
#include "replay/ReplayVerdict.h"

#include <cstdint>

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
