#pragma once
// Watches a session frame by frame: a recorder keeps the input it sees, a replay writes the
// recorded input back.
#include "engine/EngineCore.h"

class GameSession;

class FrameObserver {
public:
    virtual ~FrameObserver() = default;
    // Phase 2, once the platform's, the script's and the bot's input is in, before the
    // services' overlays take theirs. May change the input.
    virtual void Input(InputState& input) = 0;
    // The script ended the shown full-screen ad, watched or closed early (a player's taps on
    // the ad are input like any other).
    virtual void AdEnded(bool watched) = 0;
    // After the frame, once the session has counted it.
    virtual void FrameEnd(const GameSession& session) = 0;
};
