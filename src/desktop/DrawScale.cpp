/*
 * Picks the scene's resolution step. Fit chooses a starting step when the window size changes, and
 * FrameShown then moves it by at most one step after each full window of frames, judged by their
 * mean time.
 */
#include "desktop/DrawScale.h"

#include <iterator>

namespace {
constexpr int lastStep = int(std::size(DrawScale::steps)) - 1;
} // namespace

void DrawScale::Fit(int w, int h) {
    if (!adaptive || (w == width && h == height)) {
        return;
    }
    width = w;
    height = h;
    frames = 0;
    sum = 0.0;
    const double pixels = double(w) * double(h);
    step = 0;
    // The scale applies to both sides, so it counts squared: 1920 x 1080 has 2073600 pixels, 0.85
    // leaves 1498176 and 0.7 leaves 1016064, the first within the budget.
    while (step < lastStep && pixels * steps[step] * steps[step] > pixelBudget) {
        ++step;
    }
}

void DrawScale::FrameShown(double frameMicros, double budgetMicros) {
    if (!adaptive || budgetMicros <= 0.0) {
        return;
    }
    sum += frameMicros;
    if (++frames < window) {
        return;
    }
    const double mean = sum / frames;
    frames = 0;
    sum = 0.0;
    if (mean > slowShare * budgetMicros && step < lastStep) {
        ++step;
    } else if (mean < fastShare * budgetMicros && step > 0) {
        --step;
    }
}
