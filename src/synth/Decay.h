#pragma once
#include "synth/SynthRate.h"

#include <cmath>

namespace Synth {
// An exponential fall by 1/e every `seconds`, one multiply per sample instead of an exp() call.
class Decay {
public:
    explicit Decay(float seconds) : factor(std::exp(-1.0f / (seconds * float(sampleRate)))) {}
    float Next() {
        const float current = value;
        value *= factor;
        return current;
    }

private:
    float factor = 1.0f;
    float value = 1.0f;
};
} // namespace Synth
