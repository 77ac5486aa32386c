/*
 * Gives access to the running core's clock values and frame settings; nothing is stored here.
 */
#include "platform/Time.h"

#include "engine/EngineImpl.h"

namespace Time {
float Step() {
    return Core().step;
}
float UnscaledStep() {
    return Core().unscaledStep;
}
float Scale() {
    return Core().scale;
}
void SetScale(float scale) {
    // A negative scale is stored as 0.
    Core().scale = scale < 0.0f ? 0.0f : scale;
}
double GameTime() {
    return Core().gameTime;
}
double RealTimeSinceStartup() {
    // Measured on the steady clock, so neither the time scale nor a change of the system's clock
    // affects it.
    const auto elapsed = std::chrono::steady_clock::now() - Core().startTime;
    return std::chrono::duration<double>(elapsed).count();
}
void SetTargetFrameRate(int fps) {
    Core().targetFrameRate = fps;
}
int TargetFrameRate() {
    return Core().targetFrameRate;
}
int64_t FrameCount() {
    return EngineCore::Get().FrameCount();
}
} // namespace Time
