// CPU cost of a frame of the game headless, heap allocations and dynamic_casts in rolling frames.
#include "engine/EngineCore.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "support/AllocationCounter.h"
#include "support/TestGame.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <vector>

// The link wraps the runtime's dynamic_cast entry so that every cast is counted; the linker names
// the two entry points.
namespace {
std::atomic<int64_t> casts{0};
}
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" void* __real___dynamic_cast(const void* object, const void* from, const void* to,
                                       std::ptrdiff_t hint);
extern "C" void* __wrap___dynamic_cast(const void* object, const void* from, const void* to,
                                       std::ptrdiff_t hint) {
    casts.fetch_add(1, std::memory_order_relaxed);
    return __real___dynamic_cast(object, from, to, hint);
}
// NOLINTEND(bugprone-reserved-identifier)

namespace {
TestGame::Options Autoplayed() {
    TestGame::Options options;
    options.autoplay = AutoplayBot::Config{};
    return options;
}

// A run under way with the autoplay bot, warmed up until the speed has topped out and the
// pools hold every piece a run needs.
struct RollingGame {
    TestGame game{Autoplayed()};
    RollingGame() {
        game.Step(60 * 60 * 3);
        // The harness's recording backend logs every call it gets; the engine's null backend
        // plays from here on, so that the counts are the game's own.
        SetAudio(nullptr);
    }
    ~RollingGame() { SetAudio(&game.Audio()); }
};

double Percentile(std::vector<double>& samples, double fraction) {
    const auto at = samples.begin() + std::ptrdiff_t(fraction * double(samples.size() - 1));
    std::nth_element(samples.begin(), at, samples.end());
    return *at;
}

void BM_RollingFrame(benchmark::State& state) {
    RollingGame rolling;
    std::vector<double> micros;
    micros.reserve(size_t(state.max_iterations));
    const int64_t allocsBefore = AllocationCounter::Count();
    const int64_t castsBefore = casts.load();
    const int64_t startsBefore = EngineCore::Get().RoutinesStarted();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        rolling.game.Step();
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    const double frames = double(micros.size());
    const double allocs = double(AllocationCounter::Count() - allocsBefore);
    const double castCount = double(casts.load() - castsBefore);
    const double starts = double(EngineCore::Get().RoutinesStarted() - startsBefore);
    state.counters["allocs_per_frame"] = benchmark::Counter(allocs / frames);
    state.counters["casts_per_frame"] = benchmark::Counter(castCount / frames);
    state.counters["routine_starts_per_frame"] = benchmark::Counter(starts / frames);
    state.counters["frame_us_p50"] = benchmark::Counter(Percentile(micros, 0.5));
    state.counters["frame_us_p99"] = benchmark::Counter(Percentile(micros, 0.99));
    state.counters["objects"] = Objects::Count();
}
// A fixed window of rolling frames, so that the percentiles cover the same run every time.
BENCHMARK(BM_RollingFrame)->Unit(benchmark::kMicrosecond)->Iterations(20000);

void BM_BootToHome(benchmark::State& state) {
    for (auto _ : state) {
        TestGame game;
        game.Step(3);
    }
}
BENCHMARK(BM_BootToHome)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
