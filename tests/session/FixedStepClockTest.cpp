#include "session/FixedStepClock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// The steps a clock gives for the frames of a display at `hz` whose vsync times are off
// their ideal by `jitter` (seconds, cycled): each measured frame is off by the difference.
std::vector<int> StepsAt(double hz, const std::vector<double>& jitter, int frames) {
    FixedStepClock clock;
    std::vector<int> steps;
    double late = 0.0;
    for (int i = 0; i < frames; ++i) {
        const double now = jitter[size_t(i) % jitter.size()];
        steps.push_back(clock.Steps(1.0 / hz + now - late));
        late = now;
    }
    return steps;
}

int Sum(const std::vector<int>& v) {
    int sum = 0;
    for (int s : v) {
        sum += s;
    }
    return sum;
}
} // namespace

TEST(FixedStepClock, ADisplaysOwnPaceGivesTheSameStepsEveryFrameDespiteJitter) {
    const std::vector<double> jitter = {0.0, 0.003, -0.0025, 0.0038, -0.0039, 0.001};
    struct Case {
        double hz;
        int each;
    };
    for (const Case c : {Case{60.0, 1}, Case{30.0, 2}, Case{20.0, 3}}) {
        for (int s : StepsAt(c.hz, jitter, 600)) {
            ASSERT_EQ(s, c.each) << c.hz << " Hz";
        }
    }
}

TEST(FixedStepClock, FasterDisplaysStepEveryFewFramesAndKeepTheTime) {
    for (double hz : {120.0, 144.0, 75.0, 90.0}) {
        const int frames = int(hz) * 10;
        const auto steps = StepsAt(hz, {0.0, 0.0004, -0.0004}, frames);
        // Ten seconds are 600 steps, give or take the one under way.
        EXPECT_NEAR(Sum(steps), 600, 1) << hz << " Hz";
        for (int s : steps) {
            ASSERT_LE(s, 2) << hz << " Hz";
        }
    }
    // 120 Hz: one step every other frame, never two in one.
    const auto at120 = StepsAt(120.0, {0.0}, 10);
    EXPECT_EQ(at120, (std::vector<int>{0, 1, 0, 1, 0, 1, 0, 1, 0, 1}));
}

TEST(FixedStepClock, AStallIsCutAtAThirdOfASecondAndAFixedStepIsOneAFrame) {
    FixedStepClock clock;
    EXPECT_EQ(clock.Steps(5.0), FixedStepClock::kMaxSteps);
    EXPECT_EQ(clock.Steps(1.0 / 60.0), 1);
    EXPECT_EQ(clock.Steps(-1.0), 0);
    clock.SetFixedStep(0.01f);
    EXPECT_EQ(clock.Steps(5.0), 1);
    EXPECT_EQ(clock.Steps(0.0), 1);
}

TEST(FixedStepClock, TheFractionLeftOverPlacesTheDrawingBetweenTheLastTwoSteps) {
    FixedStepClock clock;
    // 120 Hz: half a step and no step, then a step and nothing left, in turn.
    for (int i = 0; i < 6; ++i) {
        const int steps = clock.Steps(1.0 / 120.0);
        EXPECT_EQ(steps, i % 2);
        EXPECT_NEAR(clock.Fraction(), i % 2 == 0 ? 0.5f : 0.0f, 1e-4f) << i;
    }
    // 60 Hz with vsync jitter: a step a frame, drawn within a quarter step of the one before it.
    const std::vector<double> jitter = {0.0, 0.003, -0.0025, 0.0038, -0.0039, 0.001};
    double late = 0.0;
    for (int i = 0; i < 60; ++i) {
        const double now = jitter[size_t(i) % jitter.size()];
        ASSERT_EQ(clock.Steps(1.0 / 60.0 + now - late), 1);
        late = now;
        EXPECT_GE(clock.Fraction(), 0.0f);
        EXPECT_LE(clock.Fraction(), 0.25f + 1e-4f);
    }
    // A stall draws the step before the latest; a fixed step the latest as it is.
    clock.Steps(5.0);
    EXPECT_EQ(clock.Fraction(), 0.0f);
    clock.SetFixedStep(0.01f);
    clock.Steps(0.002);
    EXPECT_EQ(clock.Fraction(), 1.0f);
}
