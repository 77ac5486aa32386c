#pragma once
// What a verification found: the replay's claims, what the simulation gave, and whether they
// agree.
#include "replay/Replay.h"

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
