#pragma once
// Writes a replay's input back into the frames of a session, as the recorder left it.
#include "replay/Replay.h"
#include "session/FrameObserver.h"

class ReplayPlayer : public FrameObserver {
public:
    explicit ReplayPlayer(const Replay& replay) : replay(replay) {}

    void Input(InputState& input) override;
    void FrameEnd(const GameSession&) override {}

private:
    const Replay& replay;
    size_t next = 0;
    uint16_t cellX = 0;
    uint16_t cellY = 0;
    bool pointerSeen = false;
    bool held = false;
};
