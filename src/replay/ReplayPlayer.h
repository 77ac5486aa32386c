#pragma once
// Writes a replay's input back into the frames of a session, as the recorder left it.
#include "replay/Replay.h"
#include "session/FrameObserver.h"

class LocalServices;

class ReplayPlayer : public FrameObserver {
public:
    ReplayPlayer(const Replay& replay, LocalServices& services)
        : replay(replay), services(services) {}

    void Input(InputState& input) override;
    void AdEnded(bool) override {}
    void FrameEnd(const GameSession&) override {}

private:
    const Replay& replay;
    LocalServices& services;
    size_t next = 0;
    uint16_t cellX = 0;
    uint16_t cellY = 0;
    bool pointerSeen = false;
    bool held = false;
};
