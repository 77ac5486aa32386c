#include "session/FixedStepClock.h"

#include <algorithm>
#include <cmath>

int FixedStepClock::Steps(double seconds) {
    if (fixedStep > 0.0f) {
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
        return kMaxSteps;
    }
    steps = std::max(steps, 0.0);
    owed = std::clamp(owed - steps * double(step), -tolerance, double(step));
    return int(steps);
}

const FrameHooks& FixedStepClock::Hooks(FrameSession& session, const FrameHooks& hooks, bool first,
                                        bool last) {
    if (kindsSession != &session || kindsHooks != &hooks) {
        kindsSession = &session;
        kindsHooks = &hooks;
        const std::function<void()> alone = [&session] { session.ApplyInputAlone(); };
        kinds = {FrameHooks{alone, nullptr}, FrameHooks{alone, hooks.render},
                 FrameHooks{hooks.pollEvents, nullptr}, hooks};
    }
    return kinds[(first ? size_t(2) : size_t(0)) + (last ? size_t(1) : size_t(0))];
}
