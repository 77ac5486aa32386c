// A rolling frame of the window path allocates and casts nothing once its caches are warm.
// Counts every C++ allocation in this test binary and every dynamic_cast (the link wraps the
// runtime's entry). SDL allocates with malloc; Mesa's software rasteriser compiles shader
// variants with LLVM, in C++, as new combinations of state appear, so the game's run counts
// apart the allocations made from our own code.
#include "WindowFixture.h"

#include "engine/MemoryPrefs.h"
#include "platform/Audio.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "scenes/GameScenes.h"
#include "scenes/Sprites.h"
#include "screens/InGameScript.h"
#include "screens/MainCanvas.h"
#include "session/GameSession.h"
#include "support/TestGame.h"
#include "world/MainState.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <execinfo.h>
#include <new>

namespace {
std::atomic<long> allocations{0};
std::atomic<long> ownAllocations{0};
std::atomic<long> casts{0};
// Set while own allocations are told apart (a stack walk for every allocation).
std::atomic<bool> tellingOwn{false};

// Whether the allocating code is this binary's own: the first caller of operator new outside
// the standard library (std::string's growth, say) is in this executable.
[[gnu::noinline]] bool AllocatedByOwnCode() {
    static const void* ownBase = [] {
        Dl_info info{};
        dladdr(reinterpret_cast<void*>(&AllocatedByOwnCode), &info);
        return info.dli_fbase;
    }();
    void* frames[16];
    const int depth = backtrace(frames, 16);
    // Past this function and operator new.
    for (int i = 2; i < depth; ++i) {
        Dl_info info{};
        if (dladdr(frames[i], &info) == 0 || info.dli_fname == nullptr) {
            return false;
        }
        // The standard library's own code, also where this binary holds a copy of it that
        // others call (the GL driver's LLVM growing a std::string).
        const bool standard =
            std::strstr(info.dli_fname, "libstdc++") != nullptr ||
            (info.dli_sname != nullptr && std::strncmp(info.dli_sname, "_ZNSt", 5) == 0);
        if (!standard) {
            return info.dli_fbase == ownBase;
        }
    }
    return false;
}
} // namespace

// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" void* __real___dynamic_cast(const void* object, const void* from, const void* to,
                                       std::ptrdiff_t hint);
extern "C" void* __wrap___dynamic_cast(const void* object, const void* from, const void* to,
                                       std::ptrdiff_t hint) {
    ++casts;
    return __real___dynamic_cast(object, from, to, hint);
}
// NOLINTEND(bugprone-reserved-identifier)

// The sanitizer build keeps its own allocator (it pairs every new with its delete); there the
// count is not taken.
#if !defined(__SANITIZE_ADDRESS__)
#define HUEROLL_COUNT_ALLOCATIONS 1

// GCC pairs the inlined delete with the builtin new and warns about free(); both sides here
// use malloc and free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++allocations;
    // The walk itself may allocate: the flag is off while it runs.
    if (tellingOwn.exchange(false)) {
        ownAllocations += AllocatedByOwnCode() ? 1 : 0;
        tellingOwn = true;
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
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
#pragma GCC diagnostic pop
#endif

namespace {
using WindowAllocation = WindowTest;

// The game booted in the window, with the engine's silent audio (the recording backend logs
// every call it gets).
class GameWindowAllocation : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        SetPrefs(&prefs);
        SetAudio(nullptr);
        TestGame::ResetProcessState();
        Random::Seed(3);
        RegisterSprites();
        RegisterGameScenes();
        EngineCore::Get().Boot();
    }
    void TearDown() override {
        driver->SetFixedStep(0.0f);
        WindowTest::TearDown();
    }

    MemoryPrefs prefs;
};
} // namespace

TEST_F(WindowAllocation, WarmFramesOfSceneAndUiAllocateNothing) {
#if !defined(HUEROLL_COUNT_ALLOCATIONS)
    GTEST_SKIP() << "allocations are not counted in the sanitizer build";
#endif
    MakeCamera({0.0f, 10.0f, -10.0f}, {45.0f, 0.0f, 0.0f});
    auto glass = std::make_shared<Material>(Shaders::Glass);
    glass->SetColor("_TopColor", {1.0f, 0.6f, 0.6f, 0.8f});
    for (int i = 0; i < 20; ++i) {
        MakeBox("road", {float(i % 5) - 2.0f, 0.0f, float(i / 5)}, Vec3(0.8f),
                Colored(Shaders::Plain, {0.9f, 0.8f, 0.7f, 1.0f}));
        MakeBox("glass", {float(i % 5) - 2.0f, 1.0f, float(i / 5)}, Vec3(0.5f), glass);
    }
    MakeBox("ball", {0.0f, 2.0f, 0.0f}, Vec3(1.0f),
            Colored(Shaders::Ball, {0.2f, 0.7f, 0.9f, 1.0f}));
    SceneObject& canvas = MakeCanvas();
    Image& panel = MakeWidget(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 300}).Add<Image>();
    panel.cornerRadius = 40.0f;
    Text& score = MakeWidget(canvas, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -100}, {600, 200}).Add<Text>();
    score.text = "42";
    score.color = {0, 0, 0, 1};
    InputField& field =
        MakeWidget(canvas, {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 100}, {600, 120}).Add<InputField>();
    field.placeholder = "code";
    // A shop card's shape, turning.
    MeshImage& preview =
        MakeWidget(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 300}, {200, 200}).Add<MeshImage>();
    preview.mesh = Cube(true);
    preview.tilt = -30.0f;

    TestSession session(1000);
    session.seen.reserve(1000);
    session.cpuMicros.reserve(1000);
    // Past the programs built behind the first frames, one a frame, and their first draws (the
    // driver compiles a program's code as it first draws with it).
    for (int i = 0; i < 10; ++i) {
        driver->Step(session);
    }
    const long before = allocations.load();
    for (int i = 0; i < 30; ++i) {
        preview.angles.y += 3.0f;
        driver->Step(session);
    }
    EXPECT_EQ(allocations.load() - before, 0);
}

// The whole game under autoplay: past its first frames (first look-ups, first glyphs, the pools
// filled), frames 600 to 1200 of play, the score changing all along, allocate and cast nothing.
TEST_F(GameWindowAllocation, AutoplayedFrames600To1200AllocateAndCastNothing) {
#if !defined(HUEROLL_COUNT_ALLOCATIONS)
    GTEST_SKIP() << "allocations are not counted in the sanitizer build";
#endif
    GameSession session(GameSession::Config{{}, {}, AutoplayBot::Config{}});
    driver->SetFixedStep(1.0f / 60.0f);
    // Unpaced: with fixed steps the frames show the same whatever their timing.
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            driver->Step(session);
            Time::SetTargetFrameRate(0);
        }
    };
    run(600);
    ASSERT_EQ(MainState::GetState(), MainState::State::Ingame);
    const InGameScript& hud = *MainCanvas::Main()->inGameScript;
    const long castsBefore = casts.load();
    const int32_t scoreBefore = hud.scoreInt;
    tellingOwn = true;
    run(600);
    tellingOwn = false;
    const long allocated = ownAllocations.load();
    const long cast = casts.load() - castsBefore;
    const int32_t scoreAfter = hud.scoreInt;
    EXPECT_GT(scoreAfter, scoreBefore) << "the score changed while counting";
    EXPECT_EQ(allocated, 0);
    EXPECT_EQ(cast, 0);
}
