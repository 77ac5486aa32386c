/*
 * Runs a single fader in an otherwise empty engine, advancing it by hand in frames of fixed length
 * so that its timing can be counted in frames. A fade enables the cover image, raises its alpha to
 * 1, calls back at full cover, lowers the alpha again and disables the image. The tests follow
 * that path with time frozen, with two fades overlapping and with no callback.
 */
#include "screens/FaderControl.h"
#include "engine/EngineCore.h"
#include "platform/Time.h"
#include "platform/Ui.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
// With a durationFade of 0.2 s, a frame of this length moves the alpha by 1/12, so covering takes
// about 12 frames and clearing as many.
constexpr float kStep = 1.0f / 60.0f;

class FaderControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineCore::Reset();
        Template t([](Transform* parent) -> SceneObject& {
            SceneObject& o = Objects::Create("Fader", parent);
            o.Add<Canvas>();
            auto& fader = o.Add<FaderControl>();
            SceneObject& cover = Objects::Create("Cover", &o.GetTransform());
            cover.Add<RectTransform>();
            fader.image = &cover.Add<Image>();
            fader.image->color = Color(0.1f, 0.2f, 0.3f, 0.0f);
            // A disabled image with alpha 0 is the state a finished fade returns to, and
            // FramesUntilClear watches this flag.
            fader.image->enabled = false;
            fader.durationFade = 0.2f;
            return o;
        });
        // The lambda's local `fader` hides the member, which is set here from the spawned object.
        fader = Objects::Spawn(t).Get<FaderControl>();
        // A measured frame before the first fade, as in the game.
        EngineCore::Get().RunFrame(kStep);
    }
    void TearDown() override { EngineCore::Reset(); }

    // Frames until the fade has cleared (the image is no longer drawn), at most `limit`.
    int FramesUntilClear(int limit = 120) {
        // Counts from 1, so clearing in the first frame gives 1. The -1 for a fade that never
        // clears falls below the lower bound its caller checks.
        for (int frames = 1; frames <= limit; ++frames) {
            EngineCore::Get().RunFrame(kStep);
            if (!fader->image->enabled) {
                return frames;
            }
        }
        return -1;
    }

    FaderControl* fader = nullptr;
};
} // namespace

TEST_F(FaderControlTest, RunsOnUnscaledTimeAtTimeScaleZeroAndCallsBackOnceAtFullCover) {
    Time::SetScale(0.0f);
    int calls = 0;
    float alphaAtCall = -1.0f;
    int frame = 0;
    int callFrame = -1;
    fader->Fade([&] {
        ++calls;
        alphaAtCall = fader->image->color.a;
        callFrame = frame;
    });
    EXPECT_TRUE(fader->image->enabled);
    // The first darkening step runs inside the call.
    EXPECT_NEAR(fader->image->color.a, kStep / 0.2f, 1e-4f);
    float lastAlpha = fader->image->color.a;
    while (calls == 0 && frame < 60) {
        ++frame;
        EngineCore::Get().RunFrame(kStep);
        if (calls == 0) {
            // Compared only until the callback has run, because the alpha may fall from then on.
            EXPECT_GE(fader->image->color.a, lastAlpha);
            lastAlpha = fader->image->color.a;
        }
    }
    ASSERT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(alphaAtCall, 1.0f);
    // Half the fade is about durationFade of real time: 12 frames of 1/60 s.
    EXPECT_GE(callFrame, 11);
    EXPECT_LE(callFrame, 13);
    const int rest = FramesUntilClear();
    // 12 frames up and 12 down make 24. The range leaves room for the frame in which the fade
    // turns round.
    EXPECT_GE(callFrame + rest, 23);
    EXPECT_LE(callFrame + rest, 27);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(fader->image->color.a, 0.0f);
    // Red and blue still hold the values from SetUp, so the fade touches nothing but the alpha.
    EXPECT_FLOAT_EQ(fader->image->color.r, 0.1f);
    EXPECT_FLOAT_EQ(fader->image->color.b, 0.3f);
    // Only the frame run in SetUp counted as game time. All the frames of the fade ran at scale 0
    // and added nothing.
    EXPECT_DOUBLE_EQ(Time::GameTime(), kStep);
    Time::SetScale(1.0f);
}

TEST_F(FaderControlTest, TwoFadesInQuickSuccessionBothCompleteWithTheirCallbacks) {
    int frame = 0;
    int first = 0;
    int second = 0;
    int firstFrame = -1;
    int secondFrame = -1;
    fader->Fade([&] {
        ++first;
        firstFrame = frame;
    });
    // Three frames are far fewer than the 12 needed to cover, so the second fade starts while the
    // first is still darkening.
    for (; frame < 3; ++frame) {
        EngineCore::Get().RunFrame(kStep);
    }
    fader->Fade([&] {
        ++second;
        secondFrame = frame;
    });
    for (; frame < 60; ++frame) {
        EngineCore::Get().RunFrame(kStep);
    }
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // The callbacks keep the three frames between the two calls. Waiting for the first fade to end
    // would widen the gap, and sharing its progress would close it.
    EXPECT_EQ(secondFrame - firstFrame, 3);
    EXPECT_FALSE(fader->image->enabled);
    EXPECT_FLOAT_EQ(fader->image->color.a, 0.0f);
}

TEST_F(FaderControlTest, EmptyCallbackStillDarkensAndClears) {
    fader->Fade({});
    float peak = 0.0f;
    // 40 frames outlast the roughly 24 of a whole fade, so the loop sees both the peak and the
    // cleared end.
    for (int i = 0; i < 40; ++i) {
        EngineCore::Get().RunFrame(kStep);
        peak = std::max(peak, fader->image->color.a);
    }
    EXPECT_FLOAT_EQ(peak, 1.0f);
    EXPECT_FALSE(fader->image->enabled);
    EXPECT_FLOAT_EQ(fader->image->color.a, 0.0f);
}
