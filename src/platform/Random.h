#pragma once
#include <array>
#include <cstdint>

// The one shared random generator; seedable so that runs repeat.
namespace Random {
void Seed(uint64_t seed);
// The generator's whole state: a replay starts from the state its run started from.
std::array<uint32_t, 4> State();
void SetState(const std::array<uint32_t, 4>& state);
// Uniform in [0, 1], both ends included.
float Value();
// Uniform in [a, b], both ends included.
float Range(float a, float b);
// Uniform integer in [a, b), b excluded.
int Range(int a, int b);
} // namespace Random
