#pragma once
#include "platform/Engine.h"
#include "screens/ScreenTransition.h"

class BackGroundScript;
class InGameScript;
class StartGameScript;
class LostScript;
class PauseScript;
class FaderControl;

// The screen manager: holds the four screens and the fade, and resets them to the home screen
// or straight into a new run.
class MainCanvas : public Behaviour {
public:
    const char* ClassName() const override { return "MainCanvas"; }

    static MainCanvas* Main();

    // Home screen when `isContinue` is false; a new run at once when it is true.
    void Reset(bool isContinue);
    // Reset that also shows the continue button again.
    void ResetAd(bool isContinue);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

    // Scene references.
    BackGroundScript* backGroundScript = nullptr;
    InGameScript* inGameScript = nullptr;
    StartGameScript* startGameScript = nullptr;
    LostScript* lostScript = nullptr;
    PauseScript* pauseScript = nullptr;
    FaderControl* faderScript = nullptr;
    SceneObject* AgainBut = nullptr;

    // The fade or reload of a screen action now in flight, if any.
    ScreenTransition transition;

private:
    void ResetScreens(bool isContinue);

    static MainCanvas* mainCanvas;
};
