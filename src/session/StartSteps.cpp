/*
 * Runs queued pieces in order until the time is up; one that answers `again` stays at the front
 * and is called again, in this slice or the next.
 */
#include "session/StartSteps.h"

int StartSteps::RunSlice(double sliceMs) {
    const double start = now();
    while (!steps.empty()) {
        const int code = steps.front()();
        if (code > 0) {
            steps.clear();
            return code;
        }
        if (code == 0) {
            steps.pop_front();
        }
        if (now() - start >= sliceMs) {
            break;
        }
    }
    return steps.empty() ? 0 : again;
}
