#pragma once
#include "platform/Engine.h"

#include <functional>

// The one way a screen action fades or rebuilds the run scene. At most one is in flight: from
// the press that starts it to its finishing step, a second action is refused, so two exits
// cannot race each other into a run scene that nobody resets.
class ScreenTransition {
public:
    bool InFlight() const { return held || waiting.Running(); }

    // Takes the transition; false while another is in flight.
    bool Begin();
    // Begin, then fade; `atCover` runs at full cover, where the hold ends unless it reloads.
    bool Fade(std::function<void()> atCover);
    // The fade of a transition already begun.
    void ContinueWithFade(std::function<void()> atCover);
    // Reloads the run scene and finishes as FinishAfterReload does; false while in flight.
    bool Reload(Behaviour& host, std::function<void()> finish);
    // For a reload already requested in this transition: two end-of-frame waits (by then the
    // new run scene exists and has published its registry), then `finish` on `host`. A hidden
    // host runs no routine, so then only the reload takes effect; the waits still hold the
    // transition until the new scene is there.
    void FinishAfterReload(Behaviour& host, std::function<void()> finish);
    // `then` runs in the first frame in which no transition is in flight (the screen manager
    // hosts the wait).
    void WhenIdle(std::function<void()> then);

private:
    bool held = false;
    RoutineHandle waiting;
};
