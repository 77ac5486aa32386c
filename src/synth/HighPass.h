/*
 * Lets changes through while a steady level dies away: each output is the last one plus the
 * input's step, scaled by a coefficient below 1 for a positive cutoff.
 */
#pragma once
#include "synth/SynthRate.h"

namespace Synth {
// One-pole high-pass.
class HighPass {
public:
    explicit HighPass(float cutoff)
        : coefficient(1.0f / (1.0f + twoPi * cutoff / float(sampleRate))) {}
    float Process(float x) {
        const float y = coefficient * (last + x - previousInput);
        previousInput = x;
        last = y;
        return y;
    }

private:
    float coefficient = 0.0f;
    float previousInput = 0.0f;
    float last = 0.0f;
};
} // namespace Synth
