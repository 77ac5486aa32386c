// The platform's free functions over the engine's state: time, input, log, app requests,
// clock and the shared random generator.
#include "engine/EngineImpl.h"
#include "platform/App.h"
#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Time.h"

#include <cstdio>
#include <random>

namespace {
EngineCore::Impl& Core() {
    return EngineCore::Get().Internals();
}
} // namespace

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
// A negative scale is stored as 0, so SetScale(-0.5f) has the same effect as SetScale(0.0f).
void SetScale(float scale) {
    Core().scale = scale < 0.0f ? 0.0f : scale;
}
double GameTime() {
    return Core().gameTime;
}
// Counted on the steady clock from when the core's state was built, so neither the time scale nor
// a change of the system clock moves it.
double RealTimeSinceStartup() {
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

namespace Input {
bool PointerPressed() {
    return EngineCore::Get().Input().pointerPressed;
}
bool PointerReleased() {
    return EngineCore::Get().Input().pointerReleased;
}
bool PointerHeld() {
    return EngineCore::Get().Input().pointerHeld;
}
Vec2 PointerPosition() {
    return EngineCore::Get().Input().pointerPosition;
}
bool BackPressed() {
    return EngineCore::Get().Input().backPressed;
}
Vec2 ScreenSize() {
    return EngineCore::Get().Input().screenSize;
}
} // namespace Input

namespace {
// An empty sink means stderr. Being a function-local static, it is built on first use and stays
// outside the core's state, so a core reset leaves it installed.
std::function<void(std::string_view)>& LogSink() {
    static std::function<void(std::string_view)> sink;
    return sink;
}

// Also outside the core's state: a quit request and the URL opener both outlast a core reset.
struct AppState {
    bool quit = false;
    std::function<void(std::string_view)> opener;
};
AppState& AppRequests() {
    static AppState state;
    return state;
}

// While this is empty, Clock::Now reads the system clock.
std::function<Clock::TimePoint()>& ClockSource() {
    static std::function<Clock::TimePoint()> source;
    return source;
}

// xoshiro128**: small, fast, and the same sequence on every platform for a seed.
struct Generator {
    // The four words must not all be zero, or Next would return 0 forever; these defaults make an
    // unseeded generator usable.
    uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x13198A2Eu};
    // k must be 1 to 31, since 0 would shift by the full 32 bits, which is undefined.
    static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    uint32_t Next() {
        // Taken from s[1] before the state advances: s[1] = 1 gives 5, rotated to 640, times 9 is
        // 5760.
        const uint32_t result = Rotl(s[1] * 5u, 7) * 9u;
        // Saves the old s[1], which the xors below overwrite. Their order matters too, as later
        // ones read words already changed.
        const uint32_t t = s[1] << 9;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 11);
        return result;
    }
    void Seed(uint64_t seed) {
        // splitmix64 spreads any seed over the whole state.
        for (int i = 0; i < 4; i += 2) {
            seed += 0x9E3779B97F4A7C15ull;
            uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            z ^= z >> 31;
            // Each 64-bit output fills two words, low half first, so two rounds fill all four.
            s[i] = uint32_t(z);
            s[i + 1] = uint32_t(z >> 32);
        }
    }
};
// Seeded from the random device on first use, so sequences differ between runs until Random::Seed
// fixes one.
Generator& SharedGenerator() {
    static Generator generator = [] {
        Generator g;
        g.Seed(std::random_device{}());
        return g;
    }();
    return generator;
}
} // namespace

namespace Log {
void Write(std::string_view line) {
    if (LogSink()) {
        LogSink()(line);
        return;
    }
    // A string_view need not end in a null character, so the length is passed as the precision.
    std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
}
void SetSink(std::function<void(std::string_view)> sink) {
    LogSink() = std::move(sink);
}
} // namespace Log

namespace App {
// Only raises a flag, which stays up until ResetQuit; whoever runs the loop has to poll
// QuitRequested.
void Quit() {
    AppRequests().quit = true;
}
bool QuitRequested() {
    return AppRequests().quit;
}
void ResetQuit() {
    AppRequests().quit = false;
}
void OpenURL(std::string_view url) {
    if (AppRequests().opener) {
        AppRequests().opener(url);
    } else {
        Log::Write("open url: " + std::string(url));
    }
}
void SetUrlOpener(std::function<void(std::string_view)> opener) {
    AppRequests().opener = std::move(opener);
}
} // namespace App

namespace Clock {
TimePoint Now() {
    return ClockSource() ? ClockSource()() : std::chrono::system_clock::now();
}
void SetSource(std::function<TimePoint()> source) {
    ClockSource() = std::move(source);
}
} // namespace Clock

namespace Random {
void Seed(uint64_t seed) {
    SharedGenerator().Seed(seed);
}
// 24 random bits over 2^24 - 1 steps, so that both 0 and 1 come out.
float Value() {
    // The top 24 bits reach at most 16777215, which a float holds exactly, so the largest draw
    // divides to exactly 1.
    return float(SharedGenerator().Next() >> 8) / float((1u << 24) - 1u);
}
// The bounds may be reversed: Range(5.0f, 1.0f) runs from 5 down to 1.
float Range(float a, float b) {
    return a + (b - a) * Value();
}
// b is excluded. For Range(3, 7) the span is 4: a draw of 0x80000000 scales to 2 and gives 5, and
// the largest draw gives 6. An empty or reversed range returns a without advancing the generator.
int Range(int a, int b) {
    if (b <= a) {
        return a;
    }
    // Widened before subtracting, because the distance between two ints can exceed the int range.
    const uint64_t span = uint64_t(int64_t(b) - int64_t(a));
    return int(int64_t(a) + int64_t((uint64_t(SharedGenerator().Next()) * span) >> 32));
}
} // namespace Random
