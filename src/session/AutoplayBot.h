#pragma once
// A player that acts only through taps: starts runs from the home and game-over screens, turns
// each arrow to the true branch, and from a given score on steers into the bonus road.
#include "platform/Math.h"

#include <cstdint>
#include <optional>

class AutoplayBot {
public:
    struct Config {
        // Score from which the bot takes the bonus road; none: never.
        std::optional<int> dieAt;
        // First frame the bot acts in.
        int64_t fromFrame = 1;
        // Runs started in all.
        int runs = 1;
    };

    explicit AutoplayBot(Config config) : config(config) {}

    // Whether to tap the centre of the window in this frame.
    bool WantsTap(int64_t frame);
    int RunsStarted() const { return runsStarted; }

private:
    bool WantsStart(int64_t frame);
    bool WantsTurn() const;

    Config config;
    // Runs seen under way after a start tap.
    int runsStarted = 0;
    // A start tap was made and its run is not under way yet; a tap that started nothing (the
    // run world still loading) is repeated after a while.
    bool starting = false;
    int64_t startFrame = 0;
};
