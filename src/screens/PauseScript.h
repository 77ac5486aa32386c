#pragma once
#include "platform/Engine.h"

// The pause screen: freezes the run with time scale 0 and offers resume, home and restart,
// each through the fade.
class PauseScript : public Behaviour {
public:
    const char* ClassName() const override { return "PauseScript"; }
    std::span<const NamedOperation> Operations() const override;

    void PauseGame();
    void UnPause();
    void GoHome();
    void Restart();
    void Reset();
    void SetActive(bool isActive);

    // Fade callbacks, run at full cover.
    void Middle();
    void MidleUnPause();
    void MidleHome();
    void MidleRestart();

private:
    // Finishing steps once the rebuilt run scene exists.
    void WaitGoBack();
    void WaitRestart();
};
