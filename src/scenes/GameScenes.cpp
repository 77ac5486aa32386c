#include "scenes/GameScenes.h"

#include "platform/Engine.h"
#include "scenes/BootScene.h"
#include "scenes/MainScene.h"

void RegisterGameScenes() {
    Scenes::Register("Boot", BuildBootScene);
    Scenes::Register("MainScene", BuildMainScene);
}
