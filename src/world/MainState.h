#pragma once
#include <cstdint>

// The process-wide game state: it decides which taps and back presses the game reacts to.
// A scene load never resets it.
class MainState {
public:
    enum class State : int32_t { Home = 0, Ingame = 1, GameOver = 2, Pause = 3, Waiting = 4 };

    static void SetState(State newState);
    static State GetState();

private:
    static State state;
};
