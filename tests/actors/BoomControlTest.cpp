/*
 * Checks glass and ball shatters from their first step to their return to the pool. A test starts
 * one through `Booms()`, finds its effect object with `NewestEffect`, then steps time and reads
 * piece transforms, colours, `listBoom`, camera size or ball speed. An effect is out for 0.6 s
 * (1.2 times the 0.5 s flight), so waits of 0.7 s let it return before the next shatter.
 */
#include "world/RunWorld.h"

#include "actors/OrangeMest.h"
#include "platform/Rendering.h"
#include "platform/Time.h"
#include "world/BlockUnit.h"

#include <algorithm>

namespace {
bool Near(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
    return glm::length(a - b) < tolerance;
}

class BoomControlTest : public RunWorld {
protected:
    // A pane on a road along z spans world X (x scale 1.2); along x it spans Z.
    BlockUnit& Pane(bool spansX, bool isType1 = false) {
        return *Glass().GetBlock({3.0f, 0.0f, 20.0f}, isType1, !spansX, true);
    }
    // The effect that the last shatter took from the pool (or made).
    SceneObject& NewestEffect() {
        // The last match in the engine's object list wins, so a shatter must have run before this
        // call or there is no effect to return.
        SceneObject* newest = nullptr;
        for (const auto& o : EngineCore::Get().AllObjects()) {
            if (o->Get<OrangeMest>()) {
                newest = o.get();
            }
        }
        return *newest;
    }
    static Vec3 Grid(int index) {
        // Columns run along x and rows along y, four cells to a row: index 5 is column 1, row 1,
        // giving (-0.125, 0, 0).
        return {-0.375f + 0.25f * float(index % 4), -0.33f + 0.33f * float(index / 4), 0.0f};
    }
};
} // namespace

TEST_F(BoomControlTest, GlassShatterIsLaidOverThePaneInItsPlane) {
    for (bool spansX : {true, false}) {
        SCOPED_TRACE(spansX ? "pane across X" : "pane across Z");
        BlockUnit& pane = Pane(spansX);
        // ShowBoom already runs the first flight step, so the checks below need no Frame call.
        Booms().ShowBoom(pane.GetTransform());
        SceneObject& effect = NewestEffect();
        OrangeMest& mest = *effect.Get<OrangeMest>();
        EXPECT_EQ(pane.GetTransform().Position(), effect.GetTransform().Position());
        // Turned 90 degrees about Y unless the pane spans X.
        const Vec3 grid = effect.GetTransform().TransformDirection({1.0f, 0.0f, 0.0f});
        EXPECT_TRUE(Near(spansX ? Vec3(1.0f, 0.0f, 0.0f) : Vec3(0.0f, 0.0f, -1.0f), grid));

        // The pieces take the pane's colours.
        const Material* paneMat = pane.Owner().Get<MeshRenderer>()->DrawMaterial();
        for (const char* face : {"_TopColor", "_LeftColor", "_FrontColor"}) {
            EXPECT_EQ(paneMat->GetColor(face), mest.boomMat->GetColor(face));
        }
        // Twelve pieces of the 4 x 3 grid, each one flight step out from its cell.
        ASSERT_GE(mest.listTrans.size(), 12u);
        for (int i = 0; i < 12; ++i) {
            const Vec3 out = mest.listTrans[size_t(i)]->LocalPosition() - Grid(i);
            // Pieces fly straight away from the grid's centre. No cell lies on that centre, as x
            // is ±0.125 or ±0.375, so Grid(i) can always be normalized.
            EXPECT_TRUE(Near(glm::normalize(Grid(i)), glm::normalize(out), 1e-3f)) << i;
            // Speeds lie between 4 and 8 units per second, so one step of 1/60 s covers 0.067 to
            // 0.133.
            EXPECT_GE(glm::length(out), 4.0f / 60.0f - 1e-4f);
            EXPECT_LE(glm::length(out), 8.0f / 60.0f + 1e-4f);
            // Scale falls linearly to zero over 0.5 s; one step leaves 1 - 0.0167 / 0.5, about
            // 0.967 of it.
            EXPECT_TRUE(Near(Vec3(0.25f, 0.33f, 1.0f) * (1.0f - (1.0f / 60.0f) / 0.5f),
                             mest.listTrans[size_t(i)]->LocalScale()));
        }
        Seconds(0.7f);
    }
}

TEST_F(BoomControlTest, PiecesFlyOutShrinkAndTheEffectReturnsAfterItsTime) {
    Booms().ShowBoom(Pane(true).GetTransform());
    SceneObject& effect = NewestEffect();
    OrangeMest& mest = *effect.Get<OrangeMest>();
    Seconds(0.51f);
    for (int i = 0; i < 12; ++i) {
        const Transform& piece = *mest.listTrans[size_t(i)];
        EXPECT_EQ(Vec3(0.0f), piece.LocalScale());
        const float travelled = glm::length(piece.LocalPosition() - Grid(i));
        EXPECT_GE(travelled, 4.0f * 0.5f - 0.01f);
        // The upper slack of 0.15 leaves room for one extra step at top speed, 8 / 60 = 0.133.
        EXPECT_LE(travelled, 8.0f * 0.5f + 0.15f);
        EXPECT_FLOAT_EQ(0.0f, piece.LocalPosition().z);
    }
    EXPECT_TRUE(Booms().listBoom.empty());
    // 1.2 x duration after the start.
    Seconds(0.05f);
    // About 0.56 s in, the effect is still out; the next wait brings it to the 0.6 s mark.
    EXPECT_TRUE(Booms().listBoom.empty());
    Seconds(0.04f);
    ASSERT_EQ(1u, Booms().listBoom.size());
    EXPECT_EQ(&effect, Booms().listBoom.back());
    // A pooled effect stays active; its pieces do not show because their scale has reached zero.
    EXPECT_TRUE(effect.ActiveSelf());
}

TEST_F(BoomControlTest, OverlappingShattersUseTwoEffectsAndReuseTheLastReturned) {
    Booms().ShowBoom(Pane(true).GetTransform());
    SceneObject& first = NewestEffect();
    Seconds(0.3f);
    Booms().ShowBoom(Pane(false).GetTransform());
    SceneObject& second = NewestEffect();
    EXPECT_NE(&first, &second);
    Seconds(1.0f);
    ASSERT_EQ(2u, Booms().listBoom.size());
    // The effects return in start order, at about 0.6 s and 0.9 s, and GetBoom takes from the
    // back, so the second comes out first.
    EXPECT_EQ(&second, Booms().listBoom.back());
    const int objects = Objects::Count();
    EXPECT_EQ(&second, Booms().GetBoom());
    EXPECT_EQ(&first, Booms().GetBoom());
    EXPECT_EQ(objects, Objects::Count());
}

TEST_F(BoomControlTest, GlassShatterPunchesTheZoomAndSpeedsTheBallUp) {
    Camera& cam = *Camera::Main();
    ASSERT_FLOAT_EQ(16.5f, cam.orthographicSize);
    const float speed = Player().speed;
    Booms().ShowBoom(Pane(true).GetTransform());
    // The size drops by 1.25 at once, holds through the next frame, then recovers half of that,
    // 0.625, in the one after.
    EXPECT_NEAR(15.25f, cam.orthographicSize, 1e-4f);
    EXPECT_FLOAT_EQ(speed + 0.05f, Player().speed);
    Frame();
    EXPECT_NEAR(15.25f, cam.orthographicSize, 1e-4f);
    Frame();
    EXPECT_NEAR(15.875f, cam.orthographicSize, 1e-4f);
}

TEST_F(BoomControlTest, PausedShatterAndZoomWaitForTime) {
    Booms().ShowBoom(Pane(true).GetTransform());
    OrangeMest& mest = *NewestEffect().Get<OrangeMest>();
    const Vec3 piece = mest.listTrans[0]->LocalPosition();
    Time::SetScale(0.0f);
    // Zero time scale stops the flight, the zoom and the return to the pool alike, however many
    // frames run.
    Seconds(1.0f);
    EXPECT_EQ(piece, mest.listTrans[0]->LocalPosition());
    EXPECT_NEAR(15.25f, Camera::Main()->orthographicSize, 1e-4f);
    EXPECT_TRUE(Booms().listBoom.empty());
    Time::SetScale(1.0f);
    Seconds(0.7f);
    EXPECT_EQ(1u, Booms().listBoom.size());
    EXPECT_NEAR(16.5f, Camera::Main()->orthographicSize, 0.7f);
}

TEST_F(BoomControlTest, BallShatterTakesTheGivenColoursAndTheRollsOrientation) {
    Ball().SetPosition({-7.0f, 2.5f, 14.0f});
    Material blockMat(Shaders::Glass);
    for (bool isLeft : {true, false}) {
        // Other colours the second time: the returned effect is painted again.
        const float shade = isLeft ? 0.0f : 0.05f;
        blockMat.SetColor("_TopColor", {0.1f + shade, 0.2f, 0.3f, 1.0f});
        blockMat.SetColor("_LeftColor", {0.4f + shade, 0.5f, 0.6f, 1.0f});
        blockMat.SetColor("_FrontColor", {0.7f + shade, 0.8f, 0.9f, 1.0f});
        Booms().ShowPlayerBoom(isLeft, &blockMat);
        SceneObject& effect = NewestEffect();
        const OrangeMest& mest = *effect.Get<OrangeMest>();
        EXPECT_EQ(Ball().Position(), effect.GetTransform().Position());
        EXPECT_EQ(Vec3(0.8f, 0.8f, 0.3f), effect.GetTransform().LocalScale());
        const Vec3 grid = effect.GetTransform().TransformDirection({1.0f, 0.0f, 0.0f});
        // `isLeft` picks the orientation: true keeps the grid along X, false turns it 90 degrees
        // about Y, so its x axis points to -Z.
        EXPECT_TRUE(Near(isLeft ? Vec3(1.0f, 0.0f, 0.0f) : Vec3(0.0f, 0.0f, -1.0f), grid));
        for (const char* face : {"_TopColor", "_LeftColor", "_FrontColor"}) {
            EXPECT_EQ(blockMat.GetColor(face), mest.boomMat->GetColor(face)) << face;
        }
        // The colours come from the material passed in, not from the ball's own.
        EXPECT_NE(Player().playerMat->GetColor("_Color"), mest.boomMat->GetColor("_TopColor"));
        Seconds(0.7f);
    }
}
