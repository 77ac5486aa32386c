#pragma once
// Writes a replay's input back into the frames of a session, as the recorder left it, and
// takes the claims at the tally of the replay's last step, where the recorder took them.
#include "platform/RunTally.h"
#include "replay/Replay.h"
#include "session/FrameObserver.h"

#include <optional>

class LocalServices;

class ReplayPlayer : public FrameObserver, public RunTally {
public:
    ReplayPlayer(const Replay& replay, LocalServices& services)
        : replay(replay), services(services) {}

    void Input(InputState& input) override;
    void AdEnded(bool) override {}
    void FrameEnd(const GameSession& s) override { session = &s; }
    void Tallied(bool newBest) override;

    // What the run gave at the tally of its last step; none when it had none there.
    const std::optional<ReplayClaims>& Claims() const { return claims; }

private:
    void Enter(const ReplayInput& in);

    const Replay& replay;
    LocalServices& services;
    size_t next = 0;
    uint16_t cellX = 0;
    uint16_t cellY = 0;
    bool pointerSeen = false;
    bool held = false;
    const GameSession* session = nullptr;
    std::optional<ReplayClaims> claims;
};
