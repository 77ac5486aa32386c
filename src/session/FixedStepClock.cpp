#include "session/FixedStepClock.h"

#include <algorithm>
#include <cmath>

int FixedStepClock::Steps(double seconds) {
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
