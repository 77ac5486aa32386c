#include "platform/Time.h"

#include "engine/EngineImpl.h"

#include <ctime>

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
    Core().scale = scale < 0.0f ? 0.0f : scale;
}
double GameTime() {
    return Core().gameTime;
}
double RealTimeSinceStartup() {
    const auto elapsed = std::chrono::steady_clock::now() - Core().startTime;
    return std::chrono::duration<double>(elapsed).count();
}
double ThreadCpuSeconds() {
#ifdef __EMSCRIPTEN__
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
#else
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
#endif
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
