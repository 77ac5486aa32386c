#pragma once
#include <cstdint>

namespace Synth {
// xorshift32: the same noise on every machine.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state(seed) {}
    // Uniform in [0, 1).
    float Unit() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(state >> 8) / 16777216.0f;
    }
    float Signed() { return 2.0f * Unit() - 1.0f; }

private:
    std::uint32_t state = 1;
};
} // namespace Synth
