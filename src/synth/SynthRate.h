#pragma once
#include <numbers>

// The rate the game's clips are synthesised at, which the filters are tuned for.
namespace Synth {
inline constexpr int sampleRate = 44100;
inline constexpr float twoPi = 2.0f * std::numbers::pi_v<float>;
} // namespace Synth
