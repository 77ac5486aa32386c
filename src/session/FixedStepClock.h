#pragma once
// Turns measured frame times into whole simulation steps of one fixed length, so that a run
// played in a window or a page repeats exactly from its replay. A frame within a small
// tolerance of a whole number of steps counts as exactly that many (the display's own pace,
// measured with jitter); the time left over either way is carried to the next frame. What is
// drawn lies between the last two steps by the fraction of a step left over, so that a display
// faster than the steps (120 Hz) shows the ball move every frame.
#include "engine/DrawnPoses.h"
#include "platform/App.h"
#include "session/FrameSession.h"

#include <array>
#include <cstdint>

class FixedStepClock {
public:
    // The step of the window and the page: the headless default, so all three agree.
    static constexpr float kStep = 1.0f / 60.0f;
    // At most this many steps for one frame (1/3 s, as the engine clamps a step); a longer
    // stall is dropped, not caught up.
    static constexpr int kMaxSteps = 20;

    explicit FixedStepClock(float step = kStep) : step(step) {}

    // Steps to run for a frame that took `seconds`.
    int Steps(double seconds);
    float Step() const { return step; }
    // How far past the latest step the last frame given to Steps() stands, in steps (0 to 1):
    // what it draws lies that far from the step before the latest to the latest (so the drawing
    // trails the simulation by up to a step). 1 with a fixed step: the latest as it is.
    float Fraction() const { return fraction; }
    // One step of exactly `seconds` every frame however long it took (0: measured again), so
    // that a test's frames show the same moments however loaded the machine is.
    void SetFixedStep(float seconds) { fixedStep = seconds; }

    // Runs `steps` engine frames for one shown frame: the platform's events are read in the
    // first, the others take only the session's input, and the drawing follows the last
    // (alone when there are none); `afterStep()` runs after each. None runs once the session is
    // done or the app is quitting (the window closed in the first). `hooks` must stay where it is:
    // the frame hooks made from it are kept.
    template <class AfterStep>
    void Run(int steps, FrameSession& session, const FrameHooks& hooks, AfterStep&& afterStep) {
        bool drawn = false;
        for (int i = 0; i < steps && !session.Done() && !App::QuitRequested(); ++i) {
            const bool last = i == steps - 1;
            EngineCore::Get().RunFrame(fixedStep > 0.0f ? fixedStep : step,
                                       Hooks(session, hooks, i == 0, last));
            ++stepsRun;
            drawn = last;
            afterStep();
        }
        // No step, or the session ended early: the state as it stands is shown.
        if (!drawn && hooks.render) {
            Draw(session, hooks);
        }
    }

private:
    const FrameHooks& Hooks(FrameSession& session, const FrameHooks& hooks, bool first, bool last);
    void Draw(FrameSession& session, const FrameHooks& hooks);

    float step;
    float fixedStep = 0.0f;
    double owed = 0.0;
    float fraction = 1.0f;
    // What the last drawing showed: the steps run by then and the fraction it stood at.
    uint64_t stepsRun = 0;
    uint64_t drawnAtStep = 0;
    float drawnFraction = -1.0f;
    DrawnPoses poses;
    // The four kinds of step (reading events or not, drawing or not), made once for the
    // session and hooks they were made from, so that warm frames allocate nothing.
    std::array<FrameHooks, 4> kinds;
    const FrameSession* kindsSession = nullptr;
    const FrameHooks* kindsHooks = nullptr;
    // The kinds' drawing calls this clock: a clock assigned over another makes its own.
    const FixedStepClock* kindsClock = nullptr;
};
