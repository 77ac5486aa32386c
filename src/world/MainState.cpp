/*
 * Starts at Home and stores each new state without checking the transition.
 */
#include "world/MainState.h"

MainState::State MainState::state = MainState::State::Home;

void MainState::SetState(State newState) {
    state = newState;
}

MainState::State MainState::GetState() {
    return state;
}
