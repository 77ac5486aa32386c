// A rolling frame of the window path allocates nothing once its caches are warm. Counts every
// C++ allocation in this test binary; GL and SDL allocate with malloc and are not counted.
#include "WindowFixture.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
} // namespace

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
    for (int i = 0; i < 3; ++i) {
        driver->Step(session);
    }
    const long before = allocations.load();
    for (int i = 0; i < 30; ++i) {
        preview.angles.y += 3.0f;
        driver->Step(session);
    }
    EXPECT_EQ(allocations.load() - before, 0);
}
