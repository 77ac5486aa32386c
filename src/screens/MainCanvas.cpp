/*
 * Publishes the screen manager and resets its screens to home or into a new run. The state is set
 * to Home first, because the start screen's own reset moves it on to Ingame when a run starts at
 * once.
 */
#include "screens/MainCanvas.h"

#include "platform/Time.h"
#include "screens/FaderControl.h"
#include "screens/InGameScript.h"
#include "screens/LostScript.h"
#include "screens/PauseScript.h"
#include "screens/StartGameScript.h"
#include "world/MainState.h"

MainCanvas* MainCanvas::mainCanvas = nullptr;

MainCanvas* MainCanvas::Main() {
    return mainCanvas;
}

void MainCanvas::OnCreate() {
    mainCanvas = this;
}

void MainCanvas::OnDestroy() {
    // A newer manager's pointer must survive this one's end.
    if (mainCanvas == this) {
        mainCanvas = nullptr;
    }
}

// May run before the run scene exists: only the sound player is used outside the screens.
void MainCanvas::OnFirstFrame() {
    Reset(false);
}

void MainCanvas::Reset(bool isContinue) {
    // The pause screen's way home arrives here with the scale still 0.
    Time::SetScale(1.0f);
    MainState::SetState(MainState::State::Home);
    ResetScreens(isContinue);
}

void MainCanvas::ResetAd(bool isContinue) {
    Time::SetScale(1.0f);
    MainState::SetState(MainState::State::Home);
    AgainBut->SetActive(true);
    ResetScreens(isContinue);
}

void MainCanvas::ResetScreens(bool isContinue) {
    startGameScript->Reset(!isContinue);
    inGameScript->Reset(isContinue);
    lostScript->Reset();
    pauseScript->SetActive(false);
    faderScript->Reset();
}
