#pragma once
#include <cstdint>

// Engine time. Game time only comes from here; the wall clock is for profiling.
namespace Time {
// Scaled step of this frame, seconds: unscaled step x time scale.
float Step();
// Measured frame time (headless: the fixed step), clamped to 1/3 s.
float UnscaledStep();
float Scale();
void SetScale(float scale);
// Game time: the sum of scaled steps.
double GameTime();
// Wall clock since start-up, seconds.
double RealTimeSinceStartup();
void SetTargetFrameRate(int fps);
int TargetFrameRate();
int64_t FrameCount();
} // namespace Time
