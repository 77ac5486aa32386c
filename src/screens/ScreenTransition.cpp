/*
 * Keeps screen changes from overlapping. `held` covers a fade up to full cover and `waiting`
 * covers the frames after a reload; InFlight joins the two, so a fade that reloads in its callback
 * stays one transition throughout.
 */
#include "screens/ScreenTransition.h"

#include "screens/FaderControl.h"
#include "screens/MainCanvas.h"

namespace {
// Taken by value, so the callback lives in the routine across both waits.
Routine WaitTwoEndsOfFrame(std::function<void()> finish) {
    co_await EndOfFrame{};
    co_await EndOfFrame{};
    if (finish) {
        finish();
    }
}
Routine WaitUntilIdle(const ScreenTransition& transition, std::function<void()> then) {
    while (transition.InFlight()) {
        co_await NextFrame{};
    }
    then();
}
} // namespace

bool ScreenTransition::Begin() {
    if (InFlight()) {
        return false;
    }
    held = true;
    return true;
}

bool ScreenTransition::Fade(std::function<void()> atCover) {
    if (!Begin()) {
        return false;
    }
    ContinueWithFade(std::move(atCover));
    return true;
}

void ScreenTransition::ContinueWithFade(std::function<void()> atCover) {
    held = true;
    MainCanvas::Main()->faderScript->Fade([this, atCover = std::move(atCover)] {
        // Cleared before the callback, or a Reload inside it would be refused.
        held = false;
        atCover();
    });
}

bool ScreenTransition::Reload(Behaviour& host, std::function<void()> finish) {
    if (InFlight()) {
        return false;
    }
    Scenes::Load(Scenes::ActiveIndex());
    FinishAfterReload(host, std::move(finish));
    return true;
}

void ScreenTransition::FinishAfterReload(Behaviour& host, std::function<void()> finish) {
    held = false;
    // The screen manager lives under the surviving root, so its routine always runs.
    if (host.Owner().ActiveInHierarchy()) {
        waiting = host.StartRoutine(WaitTwoEndsOfFrame(std::move(finish)));
    } else {
        // The finishing step is dropped here; the empty wait only keeps InFlight true.
        waiting = MainCanvas::Main()->StartRoutine(WaitTwoEndsOfFrame(nullptr));
    }
}

void ScreenTransition::WhenIdle(std::function<void()> then) {
    MainCanvas::Main()->StartRoutine(WaitUntilIdle(*this, std::move(then)));
}
