#include "render/BufferRatio.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
void Intervals(BufferRatio& ratio, int count, double ms, double busyMs = 0.0) {
    for (int i = 0; i < count; ++i) {
        ratio.FrameInterval(ms, busyMs);
    }
}
} // namespace

TEST(BufferRatioTest, StartsWithinThePixelBudgetAndNeverAboveTheDevicesRatio) {
    struct Case {
        double width;
        double height;
        double device;
        double ratio;
    };
    const double phone = std::sqrt(BufferRatio::pixelBudget / (412.0 * 915.0));
    for (const Case c :
         {Case{412, 915, 2.625, phone}, Case{412, 915, 1.0, 1.0}, Case{231, 412, 2.0, 2.0},
          Case{1920, 1080, 1.0, 1.0}, Case{3840, 2160, 2.0, 1.0}, Case{412, 915, 0.5, 0.5}}) {
        BufferRatio ratio;
        ratio.Fit(c.width, c.height, c.device);
        EXPECT_NEAR(ratio.Ratio(), c.ratio, 1e-9) << c.width << "x" << c.height << "@" << c.device;
    }
}

TEST(BufferRatioTest, StepsDownWhileFramesComeLateDownToOnePixelAndStartsAgainOnAResize) {
    BufferRatio ratio;
    ratio.Fit(412, 915, 2.625);
    const double start = ratio.Ratio();
    // On time, or gaps of a hidden page: no change.
    Intervals(ratio, 10 * BufferRatio::window, 16.7);
    Intervals(ratio, 10 * BufferRatio::window, 900.0);
    EXPECT_EQ(ratio.Ratio(), start);
    // One window of late frames, one step.
    Intervals(ratio, BufferRatio::window, 24.0);
    EXPECT_NEAR(ratio.Ratio(), start * BufferRatio::step, 1e-9);
    Intervals(ratio, 20 * BufferRatio::window, 40.0);
    EXPECT_EQ(ratio.Ratio(), 1.0);
    // The same size again keeps the measured ratio; a rotation starts from the budget.
    ratio.Fit(412, 915, 2.625);
    EXPECT_EQ(ratio.Ratio(), 1.0);
    ratio.Fit(915, 412, 2.625);
    EXPECT_NEAR(ratio.Ratio(), start, 1e-9);
}

TEST(BufferRatioTest, TheLaterTheFramesTheLargerTheStep) {
    // A small page on a dense screen, so that no step reaches one pixel a pixel.
    BufferRatio ratio;
    ratio.Fit(200, 300, 4.0);
    ASSERT_EQ(ratio.Ratio(), 4.0);
    struct Late {
        double ms;
        double factor;
    };
    double expected = 4.0;
    // A little late: the usual step; later: the pixels in proportion; far too late: at most the
    // largest step.
    for (const Late late : {Late{200.0, BufferRatio::largestStep}, Late{21.0, BufferRatio::step},
                            Late{45.0, std::sqrt(BufferRatio::slowMs / 45.0)}}) {
        Intervals(ratio, BufferRatio::window, late.ms);
        expected *= late.factor;
        EXPECT_NEAR(ratio.Ratio(), expected, 1e-9) << late.ms << " ms";
    }
    EXPECT_GT(expected, 1.0);
}

// Frames in time at 60 a second, but the thread busy with each for most of it (the browser's
// compositing of a large canvas in software): the busier, the larger the step.
TEST(BufferRatioTest, FramesInTimeThatHoldTheThreadTooLongStepDown) {
    BufferRatio ratio;
    ratio.Fit(200, 300, 4.0);
    struct Busy {
        double ms;
        double factor;
    };
    double expected = 4.0;
    for (const Busy busy :
         {Busy{8.0, 1.0}, Busy{BufferRatio::busyLimitMs, 1.0}, Busy{12.0, BufferRatio::step},
          Busy{16.0, std::sqrt(BufferRatio::busyLimitMs / 16.0)}}) {
        Intervals(ratio, BufferRatio::window, 16.7, busy.ms);
        expected *= busy.factor;
        EXPECT_NEAR(ratio.Ratio(), expected, 1e-9) << busy.ms << " ms busy";
    }
}
