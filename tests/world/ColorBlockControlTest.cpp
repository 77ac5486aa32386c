/*
 * Checks the run scene's glass pool: where a pane is placed, how it is sized, which colour set it
 * wears and how returned panes are reused. Panes are taken through GetBlock from the scene the
 * fixture has booted. Colours are read back from the pane's renderer and compared with the pane's
 * own fields, so no colour value is fixed here.
 */
#include "world/RunWorld.h"

#include "platform/Rendering.h"
#include "world/BlockUnit.h"

using ColorBlockControlTest = RunWorld;

namespace {
const Material& MatOf(const BlockUnit* unit) {
    return *unit->Owner().Get<MeshRenderer>()->DrawMaterial();
}

void ExpectSet(const BlockUnit* unit, bool isType1) {
    const Material& mat = MatOf(unit);
    EXPECT_EQ(isType1 ? unit->top1 : unit->top2, mat.GetColor("_TopColor"));
    EXPECT_EQ(isType1 ? unit->left1 : unit->left2, mat.GetColor("_LeftColor"));
    EXPECT_EQ(isType1 ? unit->front1 : unit->front2, mat.GetColor("_FrontColor"));
}
} // namespace

TEST_F(ColorBlockControlTest, PlacesSizesAndColoursAPane) {
    struct Case {
        Vec3 pos;
        bool isType1;
        // True makes the pane thin along x, false thin along z.
        bool isLeft;
        // Alone decides the height: true gives y = 2.4, false gives -3.
        bool isUp;
        Vec3 position;
        Vec3 scale;
    };
    // The y asked for is ignored; a road along x gets (width, tall, size), along z the reverse.
    const Case cases[] = {
        {{3.0f, 7.0f, 5.0f}, true, true, true, {3.0f, 2.4f, 5.0f}, {0.12f, 1.0f, 1.2f}},
        {{-4.0f, 0.0f, 14.0f}, false, false, true, {-4.0f, 2.4f, 14.0f}, {1.2f, 1.0f, 0.12f}},
        {{1.0f, -9.0f, 2.0f}, true, false, false, {1.0f, -3.0f, 2.0f}, {1.2f, 1.0f, 0.12f}},
        {{0.0f, 2.4f, 30.0f}, false, true, false, {0.0f, -3.0f, 30.0f}, {0.12f, 1.0f, 1.2f}},
    };
    for (const Case& c : cases) {
        const BlockUnit* unit = Glass().GetBlock(c.pos, c.isType1, c.isLeft, c.isUp);
        EXPECT_EQ(c.position, unit->GetTransform().Position());
        EXPECT_EQ(c.scale, unit->GetTransform().LocalScale());
        ExpectSet(unit, c.isType1);
    }
}

TEST_F(ColorBlockControlTest, PoolHandsOutTheLastReturnedFirstAndRepaintsIt) {
    ColorBlockControl& glass = Glass();
    // An idle pane would be reused instead of a new one being made, and the count of two new
    // objects below would fail.
    ASSERT_TRUE(glass.listBlock.empty());
    const int before = Objects::Count();
    BlockUnit* a = glass.GetBlock(Vec3(0.0f), true, true, true);
    BlockUnit* b = glass.GetBlock(Vec3(0.0f), true, true, true);
    EXPECT_NE(a, b);
    EXPECT_EQ(before + 2, Objects::Count());

    // Returning neither moves nor hides a pane.
    a->GetTransform().SetPosition({5.0f, -8.0f, 5.0f});
    // a goes back before b, so b is the last entry and the next two calls give b, then a.
    glass.SetBlock(a);
    glass.SetBlock(b);
    EXPECT_EQ(Vec3(5.0f, -8.0f, 5.0f), a->GetTransform().Position());

    BlockUnit* first = glass.GetBlock({1.0f, 0.0f, 1.0f}, false, false, true);
    BlockUnit* second = glass.GetBlock({1.0f, 0.0f, 1.0f}, false, false, true);
    EXPECT_EQ(b, first);
    EXPECT_EQ(a, second);
    EXPECT_EQ(before + 2, Objects::Count());
    // Used with set 1 before, now set 2 on all three faces.
    ExpectSet(first, false);
    ExpectSet(second, false);
}

TEST_F(ColorBlockControlTest, EachPanePaintsItsOwnMaterial) {
    BlockUnit* a = Glass().GetBlock(Vec3(0.0f), true, true, true);
    BlockUnit* b = Glass().GetBlock(Vec3(0.0f), true, true, true);
    // Both panes wear set 1 here; with a shared material this repaint would change b as well.
    a->SetColor(false);
    EXPECT_NE(&MatOf(a), &MatOf(b));
    ExpectSet(a, false);
    ExpectSet(b, true);
    EXPECT_NE(a->top1, a->top2);
}
