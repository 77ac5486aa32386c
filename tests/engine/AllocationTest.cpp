// A rolling frame at top speed allocates nothing once a run has warmed up, routine starts
// included: coroutine frames and routine state come from the recycled frame store.
#include "actors/PlayerControl.h"
#include "platform/Audio.h"
#include "support/AllocationCounter.h"
#include "support/TestGame.h"
#include "world/MainObjControl.h"

#include <gtest/gtest.h>

namespace {
// The player's top speed; it gains 0.05 a segment until it gets there.
constexpr float kTopSpeed = 14.0f;

TestGame::Options Autoplayed() {
    TestGame::Options options;
    options.autoplay = AutoplayBot::Config{};
    return options;
}
} // namespace

TEST(RollingFrameAllocation, TenThousandFramesOfAutoplayAtTopSpeedAllocateNothing) {
    if (!AllocationCounter::Counting()) {
        GTEST_SKIP() << "the sanitizer build keeps its own allocator; allocations are not counted";
    }
    TestGame game(Autoplayed());
    // Three minutes: the speed tops out and the pools hold every piece a run needs.
    game.Step(60 * 60 * 3);
    const PlayerControl& player = *MainObjControl::Instant()->playerCrt;
    ASSERT_EQ(game.State(), MainState::State::Ingame);
    ASSERT_GE(player.speed, kTopSpeed - 0.01f);

    // The harness's recording backend logs every call; the game's own frame is what is counted,
    // so the engine's null backend plays for the window.
    SetAudio(nullptr);
    const int64_t allocationsBefore = AllocationCounter::Count();
    const int64_t startsBefore = EngineCore::Get().RoutinesStarted();
    game.Step(20000);
    const int64_t allocations = AllocationCounter::Count() - allocationsBefore;
    const int64_t starts = EngineCore::Get().RoutinesStarted() - startsBefore;

    EXPECT_EQ(game.State(), MainState::State::Ingame);
    EXPECT_GT(starts, 1000) << "the window should start routines as a run does";
    EXPECT_EQ(allocations, 0);
    SetAudio(&game.Audio());
}
