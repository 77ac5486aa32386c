/*
 * Ties the two scene names to their builders; the order of registration gives the build indices.
 */
#include "scenes/GameScenes.h"

#include "platform/Engine.h"
#include "scenes/BootScene.h"
#include "scenes/MainScene.h"
#include "world/MainState.h"

void RegisterGameScenes() {
    Scenes::Register("Boot", BuildBootScene);
    Scenes::Register("MainScene", BuildMainScene);
}

void ResetGameProcessState() {
    MainState::SetState(MainState::State::Home);
}
