#pragma once
// Watching a replay: the recorded input drives the game, the viewer's own input only ends the
// watching (a tap or the back key), and a REPLAY mark shows over the game.
#include "replay/ReplayPlayer.h"

#include <functional>

class ReplayWatch : public FrameObserver {
public:
    // `onEnd` runs once, in the frame of the viewer's tap or back key.
    ReplayWatch(const Replay& replay, LocalServices& services, std::function<void()> onEnd)
        : player(replay, services), onEnd(std::move(onEnd)) {}

    void Input(InputState& input) override;
    void AdEnded(bool) override {}
    void FrameEnd(const GameSession& session) override { player.FrameEnd(session); }

private:
    void ShowMark();

    ReplayPlayer player;
    std::function<void()> onEnd;
    bool marked = false;
    bool ended = false;
};
