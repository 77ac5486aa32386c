#include "world/RunWorld.h"

#include "platform/Rendering.h"
#include "platform/Time.h"
#include "world/BlockUnit.h"

#include <cmath>

namespace {
const Vec3 ballStart{0.0f, 2.5f, 0.0f};

bool Near(Vec3 a, Vec3 b, float tolerance = 1e-3f) {
    return glm::length(a - b) < tolerance;
}

using CameraControllerTest = RunWorld;
} // namespace

TEST_F(CameraControllerTest, HoldsStillUntilFollowingIsAllowed) {
    Transform& rig = Cam().GetTransform();
    const Vec3 start = rig.Position();
    Cam().NewTarget({-30.0f, 2.5f, 40.0f});
    Seconds(2.0f);
    EXPECT_EQ(start, rig.Position());
}

TEST_F(CameraControllerTest, FirstTargetLiesTenUnitsAheadOfTheStart) {
    Transform& rig = Cam().GetTransform();
    const Vec3 start = rig.Position();
    Cam().allow = true;
    Seconds(5.0f);
    EXPECT_TRUE(Near(start - ballStart + Vec3(0.0f, 0.0f, 10.0f), rig.Position()));
}

TEST_F(CameraControllerTest, EasesTowardTheCornerPlusTheStartOffset) {
    Transform& rig = Cam().GetTransform();
    const Vec3 offset = rig.Position() - ballStart;
    const Vec3 corner{-12.0f, 2.5f, 14.0f};
    Cam().allow = true;
    Cam().NewTarget(corner);
    const Vec3 before = rig.Position();
    Frame();
    // A fixed fraction (speed x step) of the remaining way per frame.
    const float fraction = 2.5f / 60.0f;
    EXPECT_TRUE(Near(before + (corner + offset - before) * fraction, rig.Position()));
    Seconds(5.0f);
    EXPECT_TRUE(Near(corner + offset, rig.Position()));

    // A paused frame does not move the rig.
    Cam().NewTarget(corner + Vec3(10.0f, 0.0f, 10.0f));
    Time::SetScale(0.0f);
    const Vec3 held = rig.Position();
    Seconds(1.0f);
    EXPECT_EQ(held, rig.Position());
    Time::SetScale(1.0f);

    // A fraction of 1 or more lands on the target at once.
    Cam().speed = 60.0f;
    Frame();
    EXPECT_TRUE(Near(corner + Vec3(10.0f, 0.0f, 10.0f) + offset, rig.Position()));
}

TEST_F(CameraControllerTest, ZoomSnapsInAndBackAfterAFifthOfASecond) {
    Camera& cam = *Camera::Main();
    Cam().zoom();
    EXPECT_FLOAT_EQ(13.0f, cam.orthographicSize);
    Seconds(0.18f);
    EXPECT_FLOAT_EQ(13.0f, cam.orthographicSize);
    Seconds(0.04f);
    EXPECT_FLOAT_EQ(16.5f, cam.orthographicSize);
}

// The look the scene promises in a 9:16 window: the ball always on screen, and the corner ahead
// with both of its glass panes once the camera has had 0.45 s to turn toward it (the camera
// heads for a corner up to a whole segment away from the ball, so right at a segment start the
// corner may still lie past the narrow side of a portrait frame).
TEST_F(CameraControllerTest, BallAndCornerAheadStayInThePortraitFrame) {
    StartTestRun();
    const Camera& cam = *Camera::Main();
    ASSERT_FLOAT_EQ(9.0f / 16.0f, cam.aspect);
    // Below the resting 16.5: the zoom punches shrink the view for a moment.
    const float size = 15.0f;
    auto onScreen = [&](Vec3 p, float margin) {
        const Transform& t = cam.GetTransform();
        const Vec3 d = p - t.Position();
        const float x = glm::dot(d, t.TransformDirection({1.0f, 0.0f, 0.0f}));
        const float y = glm::dot(d, t.TransformDirection({0.0f, 1.0f, 0.0f}));
        return std::abs(x) + margin <= size * cam.aspect && std::abs(y) + margin <= size;
    };
    Vec3 corner = Road().listPointActive[0];
    int sinceCorner = 0;
    for (int frame = 0; frame < 60 * 200; ++frame) {
        Frame();
        const RoadControl& road = Road();
        ASSERT_TRUE(onScreen(Ball().Position(), 0.5f)) << "frame " << frame;
        if (road.listPointActive[0] != corner) {
            corner = road.listPointActive[0];
            sinceCorner = 0;
        }
        if (++sinceCorner < 27) {
            continue;
        }
        ASSERT_TRUE(onScreen(corner + Vec3(0.0f, 2.0f, 0.0f), 0.75f)) << "frame " << frame;
        const Vec3 path = road.listBlock[0]->GetTransform().Position();
        const Vec3 bonus =
            road.listBlockBonus[road.listBlockBonus.size() - 2]->GetTransform().Position();
        for (Vec3 pane : {path, bonus}) {
            ASSERT_TRUE(onScreen({pane.x, 2.4f, pane.z}, 0.6f)) << "frame " << frame;
        }
    }
    // The run got fast on the way: the framing holds at the top speed too.
    EXPECT_GT(Player().speed, 13.9f);
}
