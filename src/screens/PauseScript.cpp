#include "screens/PauseScript.h"

#include "platform/Time.h"
#include "screens/FaderControl.h"
#include "screens/MainCanvas.h"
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
    MainCanvas::Main()->faderScript->Fade([this] { Middle(); });
}

void PauseScript::Middle() {
    SetActive(true);
    MainState::SetState(MainState::State::Pause);
    Time::SetScale(0.0f);
}

void PauseScript::UnPause() {
    MainCanvas::Main()->faderScript->Fade([this] { MidleUnPause(); });
}

void PauseScript::MidleUnPause() {
    Time::SetScale(1.0f);
    MainState::SetState(MainState::State::Ingame);
    SetActive(false);
}

void PauseScript::GoHome() {
    MainCanvas::Main()->faderScript->Fade([this] { MidleHome(); });
}

void PauseScript::MidleHome() {
    Scenes::Load(Scenes::ActiveIndex());
    StartRoutine(WaitGoBack());
}

// Two end-of-frame waits: the reload happens at the start of the next frame, so by then the
// new run scene exists and has published its registry.
Routine PauseScript::WaitGoBack() {
    co_await EndOfFrame{};
    co_await EndOfFrame{};
    MainCanvas::Main()->Reset(false);
}

void PauseScript::Restart() {
    MainCanvas::Main()->faderScript->Fade([this] { MidleRestart(); });
}

void PauseScript::MidleRestart() {
    Time::SetScale(1.0f);
    Scenes::Load(Scenes::ActiveIndex());
    StartRoutine(WaitRestart());
}

Routine PauseScript::WaitRestart() {
    co_await EndOfFrame{};
    co_await EndOfFrame{};
    MainCanvas::Main()->Reset(true);
}

void PauseScript::Reset() {
    SetActive(false);
}

void PauseScript::SetActive(bool isActive) {
    Owner().SetActive(isActive);
}
