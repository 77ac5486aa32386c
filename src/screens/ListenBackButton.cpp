/*
 * Polls the back key once a frame and picks the action from the game state. Leaving the game-over
 * screen takes three steps: a fade to full cover, a reload of the run scene, then the reset to
 * home.
 */
#include "screens/ListenBackButton.h"

#include "platform/App.h"
#include "platform/Input.h"
#include "screens/MainCanvas.h"
#include "screens/PauseScript.h"
#include "world/MainState.h"

void ListenBackButton::OnFrame() {
    if (!Input::BackPressed()) {
        return;
    }
    switch (MainState::GetState()) {
    case MainState::State::Home:
        App::Quit();
        break;
    case MainState::State::Ingame:
        MainCanvas::Main()->pauseScript->PauseGame();
        break;
    case MainState::State::GameOver:
        BackHome();
        break;
    case MainState::State::Pause:
    case MainState::State::Waiting:
        break;
    }
}

void ListenBackButton::BackHome() {
    // Fade refuses while another change is in flight, so repeated presses start one exit.
    MainCanvas::Main()->transition.Fade([this] { MidleHome(); });
}

// At full cover: rebuild the run scene, then reset to home once it exists.
void ListenBackButton::MidleHome() {
    MainCanvas::Main()->transition.Reload(*this, [this] { WaitGoBack(); });
}

void ListenBackButton::WaitGoBack() {
    MainCanvas::Main()->Reset(false);
}
