#pragma once
#include "synth/SynthRate.h"

#include <cmath>
#include <numbers>

namespace Synth {
// A sine by rotation: one multiply-add step per sample instead of a sin() call.
class Rotor {
public:
    explicit Rotor(double frequency)
        : stepCos(std::cos(2.0 * std::numbers::pi * frequency / sampleRate)),
          stepSin(std::sin(2.0 * std::numbers::pi * frequency / sampleRate)) {}
    double Sin() const { return s; }
    double Cos() const { return c; }
    void Step() {
        const double nextC = c * stepCos - s * stepSin;
        s = s * stepCos + c * stepSin;
        c = nextC;
    }

private:
    double stepCos = 1.0;
    double stepSin = 0.0;
    double c = 1.0;
    double s = 0.0;
};
} // namespace Synth
