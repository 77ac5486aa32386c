#pragma once
#include "platform/Engine.h"

// The back key, per game state: quit at home, pause during a run, home from the game-over
// screen; ignored while paused or waiting.
class ListenBackButton : public Behaviour {
public:
    const char* ClassName() const override { return "ListenBackButton"; }
    void OnFrame() override;

    void BackHome();
    void MidleHome();

private:
    // Finishing step once the rebuilt run scene exists.
    void WaitGoBack();
};
