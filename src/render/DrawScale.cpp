/*
 * Picks a starting level from the window's pixel count, then moves at most one level per window of
 * frames, weighing the new mean against the remembered costs of neighbouring levels.
 */
#include "render/DrawScale.h"

void DrawScale::Fit(int w, int h) {
    if (!adaptive || (w == width && h == height)) {
        return;
    }
    width = w;
    height = h;
    frames = 0;
    sum = 0.0;
    steppedDown = false;
    for (Cost& c : costs) {
        c = Cost{};
    }
    const double pixels = double(w) * double(h);
    auto scenePixels = [pixels](int index) {
        return pixels * levels[index].scale * levels[index].scale;
    };
    lowest = levelCount - 1;
    // At 800 x 1000 even 0.7 leaves only 0.39e6 pixels, so the lowest level becomes 1, at full
    // resolution.
    while (levels[lowest].scale < 1.0f && scenePixels(lowest) < minPixels) {
        --lowest;
    }
    // Smoothing is earned by measured frames; the start is the plain picture within budget.
    level = 0;
    // 1440 x 2560 is 3.7e6 pixels, over budget; 0.7 makes it 1.8e6, so level 2 starts.
    while (level < lowest && (levels[level].smooth || scenePixels(level) > pixelBudget)) {
        ++level;
    }
}

const DrawScale::Cost* DrawScale::Known(int index) const {
    const Cost& c = costs[index];
    return c.window >= 0 && windows - c.window <= memory ? &c : nullptr;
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
    costs[level] = {mean, ++windows};
    const bool cameDown = steppedDown;
    steppedDown = false;
    // For a 16.7 ms budget, a mean over 5.6 ms may step down, one under 2.1 may step up, and
    // between them the level holds.
    const double slow = slowShare * budgetMicros;
    const Cost* above = level > 0 ? Known(level - 1) : nullptr;
    if (mean > slow) {
        const Cost* below = level < lowest ? Known(level + 1) : nullptr;
        // If level 1 took 7 ms and level 2 takes 7.5, level 1 returns and, at 7 again, stays while
        // the 7.5 is remembered.
        if (cameDown && above != nullptr && above->mean <= mean) {
            // The step down made frames no cheaper: back up, and the level below is known.
            --level;
        } else if (level < lowest && (below == nullptr || below->mean < mean)) {
            ++level;
            steppedDown = true;
        }
    } else if (mean < fastShare * budgetMicros && level > 0 &&
               (above == nullptr || above->mean <= slow)) {
        --level;
    }
}
