#pragma once
// The game's own simulation as the judge of a run: decodes the link text, bounds the run by
// what it claims and replays it. One call at a time: the engine core is process-wide, so the
// server runs this in worker processes (VerifierPool).
#include "server/RunChecker.h"

class ReplayRunChecker : public RunChecker {
public:
    // Game seconds a session may take before its first corner, and for each corner after.
    static constexpr double kFreeSeconds = 600.0;
    static constexpr double kSecondsPerCorner = 10.0;

    RunCheck Check(std::string_view link) override;
};
