#include "session/StartSteps.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Each piece advances the clock by its cost and notes its name.
struct TimedStart {
    double clock = 0.0;
    std::string order;
    StartSteps steps{[this] { return clock; }};

    StartSteps::Step Piece(char name, double costMs, int answer = 0) {
        return [this, name, costMs, answer] {
            clock += costMs;
            order += name;
            return answer;
        };
    }
};
} // namespace

TEST(StartSteps, SlicesEndOnceTheirTimeIsSpentAndTheOrderHolds) {
    TimedStart run;
    run.steps.Add(run.Piece('a', 1.0));
    int next = 0;
    run.steps.Add([&] {
        run.clock += 2.0;
        run.order += char('0' + next);
        return ++next < 3 ? StartSteps::again : 0;
    });
    run.steps.Add(run.Piece('b', 1.0));
    // 1 + 2 + 2 reaches 4 ms: the slice stops after the repeated piece's second call, which keeps
    // its place.
    EXPECT_EQ(run.steps.RunSlice(4.0), StartSteps::again);
    EXPECT_EQ(run.order, "a01");
    EXPECT_EQ(run.steps.RunSlice(4.0), 0);
    EXPECT_EQ(run.order, "a012b");
    // Nothing left: a further slice runs nothing.
    EXPECT_EQ(run.steps.RunSlice(4.0), 0);
    EXPECT_EQ(run.order, "a012b");
}

TEST(StartSteps, APieceLongerThanTheSliceStillRunsAlone) {
    TimedStart run;
    run.steps.Add(run.Piece('a', 30.0));
    run.steps.Add(run.Piece('b', 1.0));
    EXPECT_EQ(run.steps.RunSlice(4.0), StartSteps::again);
    EXPECT_EQ(run.order, "a");
}

TEST(StartSteps, AFailureEndsTheStart) {
    TimedStart run;
    run.steps.Add(run.Piece('a', 1.0));
    run.steps.Add(run.Piece('x', 1.0, 2));
    run.steps.Add(run.Piece('y', 1.0));
    EXPECT_EQ(run.steps.RunSlice(100.0), 2);
    EXPECT_EQ(run.order, "ax");
    EXPECT_EQ(run.steps.RunSlice(100.0), 0);
    EXPECT_EQ(run.order, "ax");
}
