#include "session/FixedStepClock.h"

#include <algorithm>
#include <cmath>

int FixedStepClock::Steps(double seconds) {
    if (fixedStep > 0.0f) {
        fraction = 1.0f;
        return 1;
    }
    // A quarter step either way: the jitter of a display's vsync, far from the half step that
    // would make the count ambiguous. What is left over, early or late, is carried: the
    // jitter of one frame is made up in the next, and the steps keep the wall clock's pace.
    const double tolerance = 0.25 * double(step);
    owed += std::max(seconds, 0.0);
    const double whole = std::round(owed / double(step));
    double steps = std::floor(owed / double(step));
    if (whole >= 1.0 && std::abs(owed - whole * double(step)) <= tolerance) {
        steps = whole;
    }
    if (steps >= double(kMaxSteps)) {
        // A stall: what is beyond the longest step is dropped, not caught up.
        owed = 0.0;
        fraction = 0.0f;
        return kMaxSteps;
    }
    steps = std::max(steps, 0.0);
    owed = std::clamp(owed - steps * double(step), -tolerance, double(step));
    fraction = float(std::clamp(owed / double(step), 0.0, 1.0));
    return int(steps);
}

const FrameHooks& FixedStepClock::Hooks(FrameSession& session, const FrameHooks& hooks, bool first,
                                        bool last) {
    if (kindsSession != &session || kindsHooks != &hooks || kindsClock != this) {
        kindsSession = &session;
        kindsHooks = &hooks;
        kindsClock = this;
        const std::function<void()> alone = [&session] { session.ApplyInputAlone(); };
        // Without a drawing there is nothing to blend.
        std::function<void()> record = nullptr;
        std::function<void()> draw = nullptr;
        if (hooks.render) {
            // At the drawing point of every step, drawn or not.
            record = [this] { poses.Record(); };
            draw = [this, &session, &hooks] {
                poses.Record();
                Draw(session, hooks);
            };
        }
        kinds = {FrameHooks{alone, record}, FrameHooks{alone, draw},
                 FrameHooks{hooks.pollEvents, record}, FrameHooks{hooks.pollEvents, draw}};
    }
    return kinds[(first ? size_t(2) : size_t(0)) + (last ? size_t(1) : size_t(0))];
}

void FixedStepClock::Draw(FrameSession& session, const FrameHooks& hooks) {
    const bool momentMoved = stepsRun != drawnAtStep || fraction != drawnFraction;
    drawnAtStep = stepsRun;
    drawnFraction = fraction;
    poses.Draw(fraction, [&] {
        hooks.render();
        session.Drawn(momentMoved);
    });
}
