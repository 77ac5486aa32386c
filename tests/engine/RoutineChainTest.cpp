// Awaited routines hand control back through the scheduler, not by tail calls (the web build's
// WebAssembly has none): long chains must neither grow the stack nor change the order.
#include "engine/EngineCore.h"
#include "platform/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Records what its routines do: a count of the short ones that ended, and a list of steps whose
// order the tests compare.
class Chain : public Behaviour {
public:
    const char* ClassName() const override { return "Chain"; }

    Routine EndsAtOnce() {
        ++ended;
        co_return;
    }
    Routine ManyThatEndAtOnce(int count) {
        for (int i = 0; i < count; ++i) {
            co_await EndsAtOnce();
        }
        steps.push_back("many-done@" + std::to_string(EngineCore::Get().FrameCount()));
    }
    // Logs on the way in and again after the inner routine has ended. Level(1) gives in1, in0,
    // then a frame's wait, then out0, out1.
    Routine Level(int depth) {
        steps.push_back("in" + std::to_string(depth));
        if (depth > 0) {
            co_await Level(depth - 1);
        } else {
            co_await NextFrame{};
        }
        steps.push_back("out" + std::to_string(depth));
    }
    Routine WaitsThenEnds() {
        co_await NextFrame{};
        ++ended;
    }
    Routine ManyThatWait(int count) {
        for (int i = 0; i < count; ++i) {
            co_await WaitsThenEnds();
        }
        steps.push_back("waited-done");
    }

    int ended = 0;
    std::vector<std::string> steps;
};

class RoutineChainTest : public ::testing::Test {
protected:
    void SetUp() override { EngineCore::Reset(); }
    void TearDown() override { EngineCore::Reset(); }
    // Spawns an object from a template whose function adds the Chain, and returns that component.
    // Each test calls it after SetUp has reset the engine.
    Chain& Make() {
        Template t([](Transform* parent) -> SceneObject& {
            SceneObject& o = Objects::Create("chain", parent);
            o.Add<Chain>();
            return o;
        });
        return *Objects::Spawn(t).Get<Chain>();
    }
};

TEST_F(RoutineChainTest, AHundredThousandRoutinesThatEndAtOnceRunInsideTheCaller) {
    Chain& c = Make();
    // Taken before the start and compared with the number the routine logs at its end. No frame is
    // run in this test, so all the awaits must finish inside StartRoutine.
    const int64_t frame = EngineCore::Get().FrameCount();
    RoutineHandle h = c.StartRoutine(c.ManyThatEndAtOnce(100000));
    EXPECT_EQ(c.ended, 100000);
    EXPECT_EQ(c.steps, (std::vector<std::string>{"many-done@" + std::to_string(frame)}));
    EXPECT_FALSE(h.Running());
}

TEST_F(RoutineChainTest, NestedRoutinesUnwindInOrderInTheFrameTheInnermostEnds) {
    Chain& c = Make();
    RoutineHandle h = c.StartRoutine(c.Level(3));
    EXPECT_EQ(c.steps, (std::vector<std::string>{"in3", "in2", "in1", "in0"}));
    // One frame must unwind all four levels. Resuming one level per frame would leave just out0 in
    // the list.
    EngineCore::Get().RunFrame(1.0f / 60.0f);
    EXPECT_EQ(c.steps, (std::vector<std::string>{"in3", "in2", "in1", "in0", "out0", "out1", "out2",
                                                 "out3"}));
    EXPECT_FALSE(h.Running());
}

TEST_F(RoutineChainTest, EachAwaitedRoutineThatWaitsResumesItsCallerOnce) {
    Chain& c = Make();
    RoutineHandle h = c.StartRoutine(c.ManyThatWait(3));
    // The next routine has to start in the frame that ended the one before, so three waits take
    // three frames. A caller resumed twice would put the count ahead or log its last step again.
    for (int frame = 1; frame <= 3; ++frame) {
        EngineCore::Get().RunFrame(1.0f / 60.0f);
        EXPECT_EQ(c.ended, frame);
    }
    EXPECT_EQ(c.steps, (std::vector<std::string>{"waited-done"}));
    EXPECT_FALSE(h.Running());
}
} // namespace
