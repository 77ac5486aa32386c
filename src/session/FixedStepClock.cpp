#include "session/FixedStepClock.h"

#include <algorithm>
#include <cmath>

int FixedStepClock::Steps(double seconds) {
    if (fixedStep > 0.0f) {
        return 1;
    }
    // A quarter step either way: the jitter of a display's vsync, far from the half step that
    // would make the count ambiguous.
    const double tolerance = 0.25 * double(step);
    owed += std::max(seconds, 0.0);
    const double whole = std::round(owed / double(step));
    int steps = 0;
    if (whole >= 1.0 && std::abs(owed - whole * double(step)) <= tolerance) {
        steps = int(std::min(whole, double(kMaxSteps)));
        owed = 0.0;
    } else {
        steps = int(std::min(std::floor(owed / double(step)), double(kMaxSteps)));
        owed -= double(steps) * double(step);
        owed = std::min(owed, double(step));
    }
    return steps;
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
    return kinds[size_t((first ? 2 : 0) + (last ? 1 : 0))];
}
