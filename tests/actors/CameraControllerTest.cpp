/*
 * Checks how the camera rig follows its target and how `zoom` changes the orthographic size. The
 * rig stays put until `allow` is set, then each frame closes a fixed share of the distance to the
 * target plus the offset it had from the ball at the start.
 */
#include "world/RunWorld.h"

#include "platform/Rendering.h"
#include "platform/Time.h"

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
    // With no NewTarget call the rig aims at the ball's start plus 10 in z, keeping its starting
    // offset.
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
    const float fraction = Cam().speed / 60.0f;
    EXPECT_TRUE(Near(before + (corner + offset - before) * fraction, rig.Position()));
    // Five seconds is enough for the remaining distance to shrink below the 0.001 tolerance.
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
    // The checks fall at about 0.18 s and 0.22 s, either side of the 0.2 s hold, and the size
    // jumps back without easing.
    Seconds(0.18f);
    EXPECT_FLOAT_EQ(13.0f, cam.orthographicSize);
    Seconds(0.04f);
    EXPECT_FLOAT_EQ(16.5f, cam.orthographicSize);
}
