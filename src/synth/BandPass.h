/*
 * Filters a sample at a time from the last two inputs and outputs, which Tune leaves alone so a
 * retune carries on from the running signal; until the first Tune the output is silence.
 */
#pragma once
#include "synth/SynthRate.h"

#include <cmath>

namespace Synth {
// RBJ band-pass (constant peak gain) biquad; retunable while running.
class BandPass {
public:
    void Tune(float centre, float q) {
        const float w = twoPi * centre / float(sampleRate);
        const float alpha = std::sin(w) / (2.0f * q);
        const float a0 = 1.0f + alpha;
        b0 = alpha / a0;
        a1 = -2.0f * std::cos(w) / a0;
        a2 = (1.0f - alpha) / a0;
    }
    float Process(float x) {
        // The x1 term's weight is zero, so x1 only waits here to become x2.
        const float y = b0 * x - b0 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

private:
    float b0 = 0.0f;
    float a1 = 0.0f;
    float a2 = 0.0f;
    float x1 = 0.0f;
    float x2 = 0.0f;
    float y1 = 0.0f;
    float y2 = 0.0f;
};
} // namespace Synth
