#include "render/DrawScale.h"

#include <gtest/gtest.h>

namespace {
constexpr double budget = 16667.0;

void Frames(DrawScale& scale, int count, double micros) {
    for (int i = 0; i < count; ++i) {
        scale.FrameShown(micros, budget);
    }
}

// Windows of frames that cost `micros` at the best level and less at each lower one.
void CheaperBelow(DrawScale& scale, int windows, double micros) {
    for (int i = 0; i < windows; ++i) {
        Frames(scale, DrawScale::window, micros * (1.0 - 0.1 * scale.LevelIndex()));
    }
}
} // namespace

TEST(DrawScaleTest, StartsUnsmoothedAtTheLargestResolutionWithinThePixelBudget) {
    struct Case {
        int width;
        int height;
        float scale;
    };
    for (const Case c : {Case{540, 960, 1.0f}, Case{1080, 1920, 1.0f}, Case{1440, 2560, 0.7f},
                         Case{2160, 3840, 0.5f}}) {
        DrawScale scale;
        scale.Fit(c.width, c.height);
        EXPECT_FLOAT_EQ(scale.Scale(), c.scale) << c.width << "x" << c.height;
        EXPECT_FALSE(scale.Smooth()) << c.width << "x" << c.height;
    }
}

TEST(DrawScaleTest, StepsDownWhileSlowAndBackUpOnlyWhenWellInside) {
    DrawScale scale;
    scale.Fit(1440, 2560);
    ASSERT_EQ(scale.LevelIndex(), 2);
    // One slow frame in a window of middling ones changes nothing.
    Frames(scale, DrawScale::window - 1, 3000.0);
    Frames(scale, 1, 60000.0);
    EXPECT_EQ(scale.LevelIndex(), 2);
    Frames(scale, DrawScale::window, 8000.0);
    EXPECT_FLOAT_EQ(scale.Scale(), 0.6f);
    // Between the two shares it holds.
    Frames(scale, DrawScale::window * 4, 4000.0);
    EXPECT_FLOAT_EQ(scale.Scale(), 0.6f);
    CheaperBelow(scale, 10, 40000.0);
    EXPECT_EQ(scale.LevelIndex(), DrawScale::levelCount - 1);
    // Well inside: up again, but not to a level measured slow within the memory.
    Frames(scale, DrawScale::window * 4, 1000.0);
    EXPECT_EQ(scale.LevelIndex(), DrawScale::levelCount - 1);
    Frames(scale, DrawScale::window * int(DrawScale::memory), 1000.0);
    EXPECT_EQ(scale.LevelIndex(), 0);
    EXPECT_TRUE(scale.Smooth());
    // A new window size starts again from the budget; a small one is never scaled down.
    Frames(scale, DrawScale::window, 40000.0);
    scale.Fit(540, 960);
    EXPECT_EQ(scale.LevelIndex(), 1);
    CheaperBelow(scale, 10, 40000.0);
    EXPECT_FLOAT_EQ(scale.Scale(), 1.0f);
    EXPECT_FALSE(scale.Smooth());
}

// On a software rasteriser an offscreen picture can cost more than the pixels it saves.
TEST(DrawScaleTest, AStepDownThatMadeFramesNoCheaperIsTakenBackAndNotRetried) {
    DrawScale scale;
    scale.Fit(1440, 2560);
    Frames(scale, DrawScale::window, 7000.0);
    EXPECT_EQ(scale.LevelIndex(), 3);
    Frames(scale, DrawScale::window, 8000.0);
    EXPECT_EQ(scale.LevelIndex(), 2);
    Frames(scale, DrawScale::window * 5, 7000.0);
    EXPECT_EQ(scale.LevelIndex(), 2);
    // Slower than the level below was: down again.
    Frames(scale, DrawScale::window, 9000.0);
    EXPECT_EQ(scale.LevelIndex(), 3);
}

TEST(DrawScaleTest, FixedScaleAndUnpacedFramesNeverChange) {
    DrawScale fixed(false);
    fixed.Fit(4000, 4000);
    Frames(fixed, 1000, 1e6);
    EXPECT_FLOAT_EQ(fixed.Scale(), 1.0f);
    EXPECT_TRUE(fixed.Smooth());
    DrawScale unpaced;
    unpaced.Fit(540, 960);
    for (int i = 0; i < 1000; ++i) {
        unpaced.FrameShown(1e6, 0.0);
    }
    EXPECT_EQ(unpaced.LevelIndex(), 1);
}
