// CPU cost of a frame of the game headless, and heap allocations in rolling frames.
#include "engine/EngineCore.h"
#include "platform/Engine.h"
#include "support/TestGame.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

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
    RollingGame() { game.Step(60 * 60 * 3); }
};

void BM_RollingFrame(benchmark::State& state) {
    RollingGame rolling;
    const long before = allocations.load();
    const int64_t startsBefore = EngineCore::Get().RoutinesStarted();
    int64_t frames = 0;
    for (auto _ : state) {
        rolling.game.Step();
        ++frames;
    }
    const double allocs = double(allocations.load() - before);
    const double starts = double(EngineCore::Get().RoutinesStarted() - startsBefore);
    state.counters["allocs_per_frame"] = benchmark::Counter(allocs / double(frames));
    // Every allocation of a rolling frame belongs to a routine's start: its coroutine frame,
    // its scheduler entry, and the frames of the routines it awaits.
    state.counters["routine_starts_per_frame"] = benchmark::Counter(starts / double(frames));
    state.counters["objects"] = Objects::Count();
}
BENCHMARK(BM_RollingFrame)->Unit(benchmark::kMicrosecond);

void BM_BootToHome(benchmark::State& state) {
    for (auto _ : state) {
        TestGame game;
        game.Step(3);
    }
}
BENCHMARK(BM_BootToHome)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
