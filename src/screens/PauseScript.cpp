/*
 * Freezes and resumes the run, and leaves it for home or a new one. Each button only starts a
 * fade; the state, the time scale and the scene change at full cover or later. Home and restart
 * reload the run scene there and finish through the screen manager's reset, which also hides this
 * screen.
 */
#include "screens/PauseScript.h"

#include "actors/PlayerControl.h"
#include "platform/Time.h"
#include "screens/MainCanvas.h"
#include "world/MainObjControl.h"
#include "world/MainState.h"

std::span<const NamedOperation> PauseScript::Operations() const {
    static const NamedOperation ops[] = {
        HUEROLL_OPERATION(PauseScript, PauseGame), HUEROLL_OPERATION(PauseScript, UnPause),
        HUEROLL_OPERATION(PauseScript, GoHome),    HUEROLL_OPERATION(PauseScript, Restart),
        HUEROLL_OPERATION(PauseScript, Reset),
    };
    return ops;
}

// The run goes on at normal speed until full cover.
void PauseScript::PauseGame() {
    MainCanvas::Main()->transition.Fade([this] { Middle(); });
}

// A run lost while the fade darkened is not paused: its game-over screen goes on.
void PauseScript::Middle() {
    const PlayerControl* ball = MainObjControl::Instant()->playerCrt;
    if (MainState::GetState() != MainState::State::Ingame || ball->isGameover) {
        return;
    }
    SetActive(true);
    MainState::SetState(MainState::State::Pause);
    Time::SetScale(0.0f);
}

void PauseScript::UnPause() {
    MainCanvas::Main()->transition.Fade([this] { MidleUnPause(); });
}

void PauseScript::MidleUnPause() {
    Time::SetScale(1.0f);
    MainState::SetState(MainState::State::Ingame);
    SetActive(false);
}

void PauseScript::GoHome() {
    MainCanvas::Main()->transition.Fade([this] { MidleHome(); });
}

void PauseScript::MidleHome() {
    // The time scale is still 0 here; the reset to home restores it. This screen stays shown until
    // then, as a hidden host would lose the finishing step.
    MainCanvas::Main()->transition.Reload(*this, [this] { WaitGoBack(); });
}

void PauseScript::WaitGoBack() {
    MainCanvas::Main()->Reset(false);
}

void PauseScript::Restart() {
    MainCanvas::Main()->transition.Fade([this] { MidleRestart(); });
}

void PauseScript::MidleRestart() {
    // Set before the reload, so the rebuilt scene does not start frozen; the later reset sets it
    // again.
    Time::SetScale(1.0f);
    MainCanvas::Main()->transition.Reload(*this, [this] { WaitRestart(); });
}

void PauseScript::WaitRestart() {
    MainCanvas::Main()->Reset(true);
}

void PauseScript::Reset() {
    SetActive(false);
}

void PauseScript::SetActive(bool isActive) {
    Owner().SetActive(isActive);
}
