#include "support/TestGame.h"

#include "actors/PlayerControl.h"
#include "session/AutoplayBot.h"
#include "platform/Rendering.h"
#include "world/BlockUnit.h"
#include "world/MainObjControl.h"
#include "world/RoadControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {
constexpr float kStep = 1.0f / 60.0f;
constexpr float portrait = 9.0f / 16.0f;
// Height of the glass panes' centres.
constexpr float paneY = 2.4f;
// The ball's radius and a little more; for a pane, half its width and a little more.
constexpr float ballMargin = 0.75f;
constexpr float regionMargin = 0.75f;
// The corner ahead's glass rises out of the road during the first 0.6 s of a segment, and the
// camera only then has turned toward it; the corner region is held on screen from here on.
constexpr float settleTime = 0.5f;

// How far `p` lies outside the main camera's portrait view shrunk by `margin`, in world units
// (<= 0: inside). The half height is the orthographic size of the moment: zoom punches count.
float Outside(const Camera& cam, Vec3 p, float margin) {
    const Transform& t = cam.GetTransform();
    const Vec3 d = p - t.Position();
    const float x = glm::dot(d, t.TransformDirection({1.0f, 0.0f, 0.0f}));
    const float y = glm::dot(d, t.TransformDirection({0.0f, 1.0f, 0.0f}));
    const float halfHeight = cam.orthographicSize;
    return std::max(std::abs(x) + margin - halfHeight * portrait,
                    std::abs(y) + margin - halfHeight);
}

struct Framing {
    int frames = 0;
    int ballInside = 0;
    // The largest Outside seen: the least room to spare when negative.
    float ballWorst = -1e9f;
    // The corner ahead, both of its panes, in every frame of a run.
    int regionInside = 0;
    // The same, in the frames from settleTime after a segment start on.
    int settledFrames = 0;
    int settledInside = 0;
    float settledWorst = -1e9f;
    float topSpeed = 0.0f;
    float smallestView = 1e9f;
};

// One run of the real game, the bot steering every arrow to the true branch, so that the HUD's
// score nudges and the shatter punches shrink the view as they do in play.
void MeasureRun(uint64_t seed, int frames, Framing& f) {
    TestGame::Options options;
    options.seed = seed;
    TestGame game(options);
    AutoplayBot bot(AutoplayBot::Config{});
    bool running = false;
    Vec3 corner{0.0f};
    float sinceCorner = 0.0f;
    for (int i = 0; i < frames; ++i) {
        if (bot.WantsTap(EngineCore::Get().FrameCount() + 1)) {
            game.Tap();
        }
        game.Step();
        if (game.State() != MainState::State::Ingame) {
            continue;
        }
        const MainObjControl& registry = *MainObjControl::Instant();
        const RoadControl& road = *registry.roadCrt;
        const Camera& cam = *Camera::Main();
        // Point 0 of the window is the corner the ball rolls to.
        const Vec3 ahead = road.listPointActive[0];
        if (!running || ahead != corner) {
            running = true;
            corner = ahead;
            sinceCorner = 0.0f;
        } else {
            sinceCorner += kStep;
        }
        ++f.frames;
        f.topSpeed = std::max(f.topSpeed, registry.playerCrt->speed);
        f.smallestView = std::min(f.smallestView, cam.orthographicSize);

        const float ball = Outside(cam, registry.playerCrt->GetTransform().Position(), ballMargin);
        f.ballWorst = std::max(f.ballWorst, ball);
        f.ballInside += ball <= 0.0f ? 1 : 0;

        // The true branch's pane and the bonus road's pane of the corner ahead, where they stand
        // once risen.
        const Vec3 path = road.listBlock[0]->GetTransform().Position();
        const Vec3 bonus =
            road.listBlockBonus[road.listBlockBonus.size() - 2]->GetTransform().Position();
        float region = -1e9f;
        for (Vec3 p : {Vec3(corner.x, paneY, corner.z), Vec3(path.x, paneY, path.z),
                       Vec3(bonus.x, paneY, bonus.z)}) {
            region = std::max(region, Outside(cam, p, regionMargin));
        }
        f.regionInside += region <= 0.0f ? 1 : 0;
        if (sinceCorner >= settleTime) {
            ++f.settledFrames;
            f.settledInside += region <= 0.0f ? 1 : 0;
            f.settledWorst = std::max(f.settledWorst, region);
        }
    }
}
} // namespace

// The look the scene promises in a 9:16 window, measured over four-minute runs that reach the
// top speed: the ball always on screen, and the corner ahead with both of its panes once the
// segment has settled. Right at a segment start the corner may lie a whole segment away, past
// the narrow side of the frame, while the camera still frames the corner just reached.
TEST(FramingTest, BallAndCornerAheadStayInThePortraitFrame) {
    Framing f;
    for (uint64_t seed = 1; seed <= 5; ++seed) {
        MeasureRun(seed, 60 * 240, f);
    }
    std::printf("frames %d; ball inside %d (least room %.2f); corner region inside %.4f of all "
                "frames, %d of %d settled frames (least room %.2f); top speed %.2f; smallest "
                "view %.2f\n",
                f.frames, f.ballInside, -f.ballWorst, double(f.regionInside) / f.frames,
                f.settledInside, f.settledFrames, -f.settledWorst, f.topSpeed, f.smallestView);
    // The runs went the whole way, and the zoom punches and score nudges were in play.
    ASSERT_GT(f.topSpeed, 13.9f);
    ASSERT_LT(f.smallestView, 15.0f);

    EXPECT_EQ(f.ballInside, f.frames);
    EXPECT_LT(f.ballWorst, -1.2f);
    EXPECT_EQ(f.settledInside, f.settledFrames);
    EXPECT_LT(f.settledWorst, -1.7f);
    EXPECT_GT(double(f.regionInside) / f.frames, 0.78);
}
