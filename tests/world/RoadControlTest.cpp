#include "world/RunWorld.h"

#include "platform/Rendering.h"
#include "platform/Time.h"
#include "world/BlockUnit.h"
#include "world/GameDefine.h"

#include <algorithm>
#include <cmath>

namespace {
using turn = RoadControl::turn;

Vec3 Pos(const SceneObject* o) {
    return o->GetTransform().Position();
}
Vec3 Pos(const BlockUnit* b) {
    return b->GetTransform().Position();
}
Vec3 Scale(const SceneObject* o) {
    return o->GetTransform().LocalScale();
}

void ExpectVec(Vec3 expected, Vec3 actual, float tolerance = 1e-4f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

Vec3 Heading(Vec3 from, Vec3 to) {
    return glm::normalize(to - from);
}

// A road piece leaving `a` along `d`: it covers 3.75 .. length + 3.75 past `a`, 1.5 wide, 4 tall.
void ExpectPieceLeaving(const SceneObject* piece, Vec3 a, Vec3 d, float length, float y) {
    const bool alongX = d.x != 0.0f;
    ExpectVec(alongX ? Vec3(length, 4.0f, 1.5f) : Vec3(1.5f, 4.0f, length), Scale(piece));
    const Vec3 centre = Pos(piece);
    EXPECT_FLOAT_EQ(y, centre.y);
    const float along = glm::dot(Vec3(centre.x, 0.0f, centre.z) - a, d);
    EXPECT_NEAR(3.75f, along - length * 0.5f, 1e-3f);
    // Never off the road's own line.
    const Vec3 across = Vec3(centre.x, 0.0f, centre.z) - a - d * along;
    EXPECT_NEAR(0.0f, glm::length(across), 1e-4f);
}

// A pane on a road leaving `a` along `d` stands 4 past the corner, thin along the road.
void ExpectPaneLeaving(const BlockUnit* pane, Vec3 a, Vec3 d, float y) {
    ExpectVec(a + d * 4.0f + Vec3(0.0f, y, 0.0f), Pos(pane));
    const bool alongX = d.x != 0.0f;
    ExpectVec(alongX ? Vec3(0.12f, 1.0f, 1.2f) : Vec3(1.2f, 1.0f, 0.12f),
              pane->GetTransform().LocalScale());
}

float Length(const SceneObject* piece) {
    const Vec3 s = Scale(piece);
    return s.x == GameDefine::roadWidth ? s.z : s.x;
}

Vec3 PieceDirection(const SceneObject* piece, Vec3 corner) {
    const Vec3 p = Pos(piece);
    return glm::normalize(Vec3(p.x, 0.0f, p.z) - corner);
}
} // namespace

TEST(RoadControlTurn, HeadingTableUsesStrictThresholds) {
    struct Case {
        turn current;
        float v;
        turn next;
    };
    const Case cases[] = {
        {turn::left, 0.5f, turn::left},      {turn::left, 0.5001f, turn::forward},
        {turn::left, 0.0f, turn::left},      {turn::left, 1.0f, turn::forward},
        {turn::right, 0.5f, turn::right},    {turn::right, 0.5001f, turn::forward},
        {turn::forward, 0.66f, turn::left},  {turn::forward, 0.6601f, turn::forward},
        {turn::forward, 0.33f, turn::right}, {turn::forward, 0.3301f, turn::left},
        {turn::forward, 0.0f, turn::right},  {turn::forward, 1.0f, turn::forward},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.next, RoadControl::NextTurn(c.current, c.v))
            << "from " << int(c.current) << " at v = " << c.v;
    }
}

TEST(GameDefineTest, RoadRandSizeIsAFreshDrawInRange) {
    float low = 100.0f;
    float high = 0.0f;
    float previous = -1.0f;
    int repeats = 0;
    for (int i = 0; i < 2000; ++i) {
        const float r = GameDefine::roadRandSize();
        low = std::min(low, r);
        high = std::max(high, r);
        repeats += r == previous ? 1 : 0;
        previous = r;
    }
    EXPECT_GE(low, 9.5f);
    EXPECT_LE(high, 18.0f);
    EXPECT_LT(low, 9.6f);
    EXPECT_GT(high, 17.9f);
    EXPECT_EQ(0, repeats);
}

using RoadControlTest = RunWorld;

TEST_F(RoadControlTest, FirstCornersAreBuiltShown) {
    const RoadControl& road = Road();
    ASSERT_EQ(3u, road.listPointActive.size());
    ASSERT_EQ(3u, road.listType.size());
    ASSERT_EQ(2u, road.listRoadActive.size());
    ASSERT_EQ(1u, road.listBonusActive.size());
    ASSERT_EQ(2u, road.listBlock.size());
    ASSERT_EQ(1u, road.listBlockBonus.size());

    // The first segment always runs 14 forward; the second heads the scene's `left`.
    const Vec3 p1 = road.listPointActive[1];
    const Vec3 p2 = road.listPointActive[2];
    EXPECT_EQ(Vec3(0.0f), road.listPointActive[0]);
    EXPECT_EQ(Vec3(0.0f, 0.0f, 14.0f), p1);
    EXPECT_EQ(14.0f, p2.z);
    EXPECT_GE(-p2.x, 9.5f);
    EXPECT_LE(-p2.x, 18.0f);

    // First segment: centre (0, 0, 9.25), covering z 3.75 .. 14.75; glass at z = 4.
    ExpectVec({0.0f, 0.0f, 9.25f}, Pos(road.listRoadActive[0]));
    ExpectVec({1.5f, 4.0f, 11.0f}, Scale(road.listRoadActive[0]));
    ExpectPaneLeaving(road.listBlock[0], Vec3(0.0f), {0.0f, 0.0f, 1.0f}, 2.4f);

    // Second segment leaves P1 toward -x, with its pane at x = -4.
    ExpectPieceLeaving(road.listRoadActive[1], p1, {-1.0f, 0.0f, 0.0f}, -p2.x - 3.0f, 0.0f);
    ExpectPaneLeaving(road.listBlock[1], p1, {-1.0f, 0.0f, 0.0f}, 2.4f);

    // The only bonus road stands at P1, straight on (+z) where the path turns; none at P0.
    const SceneObject* bonus = road.listBonusActive[0];
    EXPECT_EQ("roadX", bonus->name);
    ExpectPieceLeaving(bonus, p1, {0.0f, 0.0f, 1.0f}, Length(bonus), 0.0f);
    EXPECT_GE(Length(bonus), 9.5f);
    EXPECT_LE(Length(bonus), 18.0f);
    ExpectPaneLeaving(road.listBlockBonus[0], p1, {0.0f, 0.0f, 1.0f}, 2.4f);

    // Path glass carries its point's colour set, the bonus glass the other one.
    const BlockUnit* pathGlass = road.listBlock[1];
    const BlockUnit* bonusGlass = road.listBlockBonus[0];
    const Material* pathMat = pathGlass->Owner().Get<MeshRenderer>()->DrawMaterial();
    const Material* bonusMat = bonusGlass->Owner().Get<MeshRenderer>()->DrawMaterial();
    EXPECT_EQ(road.listType[1] ? pathGlass->left1 : pathGlass->left2,
              pathMat->GetColor("_LeftColor"));
    EXPECT_EQ(road.listType[1] ? bonusGlass->left2 : bonusGlass->left1,
              bonusMat->GetColor("_LeftColor"));
}

TEST_F(RoadControlTest, BonusRoadTakesTheBranchThePathDoesNot) {
    struct Case {
        const char* shape;
        Vec3 p1;
        Vec3 p2;
        turn heading;
        Vec3 bonus;
    };
    const Case cases[] = {
        {"straight on toward +x",
         {0.0f, 0.0f, 14.0f},
         {12.0f, 0.0f, 14.0f},
         turn::right,
         {0.0f, 0.0f, 1.0f}},
        {"straight on toward -x",
         {0.0f, 0.0f, 14.0f},
         {-12.0f, 0.0f, 14.0f},
         turn::left,
         {0.0f, 0.0f, 1.0f}},
        {"straight on forward",
         {0.0f, 0.0f, 0.0f},
         {0.0f, 0.0f, 14.0f},
         turn::forward,
         {-1.0f, 0.0f, 0.0f}},
        {"forward, turning to +x",
         {0.0f, 0.0f, 0.0f},
         {0.0f, 0.0f, 14.0f},
         turn::right,
         {0.0f, 0.0f, 1.0f}},
        {"forward, turning to -x",
         {0.0f, 0.0f, 0.0f},
         {0.0f, 0.0f, 14.0f},
         turn::left,
         {0.0f, 0.0f, 1.0f}},
        {"from -x, turning forward",
         {0.0f, 0.0f, 14.0f},
         {-12.0f, 0.0f, 14.0f},
         turn::forward,
         {-1.0f, 0.0f, 0.0f}},
        {"from +x, turning forward",
         {0.0f, 0.0f, 14.0f},
         {12.0f, 0.0f, 14.0f},
         turn::forward,
         {1.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        Boot(7);
        RoadControl& road = Road();
        // Fewer than three segments: nothing is raised.
        road.listRoadActive.resize(1);
        road.listPointActive = {c.p1, c.p2};
        road.listType = {true, false};
        road.Turn = c.heading;
        road.AddNewPoint(true);

        const Vec3 p3 = road.listPointActive.back();
        const SceneObject* bonus = road.listBonusActive.back();
        SCOPED_TRACE(c.shape);
        ExpectVec(c.bonus, PieceDirection(bonus, c.p2));
        ExpectPieceLeaving(bonus, c.p2, c.bonus, Length(bonus), 0.0f);
        ExpectPaneLeaving(road.listBlockBonus.back(), c.p2, c.bonus, 2.4f);
        // The new path segment runs p2 -> p3 with its end overlapping p3 by half a width.
        const Vec3 d = Heading(c.p2, p3);
        ExpectPieceLeaving(road.listRoadActive.back(), c.p2, d, glm::length(p3 - c.p2) - 3.0f,
                           0.0f);
        // Path glass of p2's type, bonus glass of the other.
        const BlockUnit* path = road.listBlock.back();
        const BlockUnit* side = road.listBlockBonus.back();
        const Material* pathMat = path->Owner().Get<MeshRenderer>()->DrawMaterial();
        const Material* sideMat = side->Owner().Get<MeshRenderer>()->DrawMaterial();
        EXPECT_EQ(path->top2, pathMat->GetColor("_TopColor"));
        EXPECT_EQ(side->top1, sideMat->GetColor("_TopColor"));
    }
}

TEST_F(RoadControlTest, WindowOverTheFirstSteps) {
    RoadControl& road = Road();
    SceneObject* segment0 = road.listRoadActive[0];
    SceneObject* bonusP1 = road.listBonusActive[0];
    BlockUnit* bonusGlassP1 = road.listBlockBonus[0];

    // Step 1: the corner after next is added below the plane; nothing rises or sinks.
    const Vec3 p3 = [&] {
        road.PlayerCall();
        return road.listPointActive.back();
    }();
    EXPECT_EQ(3u, road.listPointActive.size());
    EXPECT_EQ(3u, road.listRoadActive.size());
    EXPECT_EQ(2u, road.listBonusActive.size());
    EXPECT_EQ(2u, road.listBlock.size());
    EXPECT_EQ(2u, road.listBlockBonus.size());
    EXPECT_FLOAT_EQ(-8.0f, Pos(road.listRoadActive[2]).y);
    EXPECT_FLOAT_EQ(-8.0f, Pos(road.listBonusActive[1]).y);
    EXPECT_FLOAT_EQ(-3.0f, Pos(road.listBlock[1]).y);
    EXPECT_FLOAT_EQ(-3.0f, Pos(road.listBlockBonus[1]).y);
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(-8.0f, Pos(road.listRoadActive[2]).y);
    EXPECT_TRUE(road.listRoadDisable.empty());

    // Step 2: the pieces of step 1 rise (roads over 0.4 s, glass over 0.6 s).
    SceneObject* segment2 = road.listRoadActive[2];
    SceneObject* bonusP2 = road.listBonusActive[1];
    BlockUnit* glass2 = road.listBlock[1];
    road.PlayerCall();
    EXPECT_EQ(road.listPointActive[1], p3);
    EXPECT_EQ(4u, road.listRoadActive.size());
    EXPECT_EQ(3u, road.listBonusActive.size());
    Seconds(0.2f);
    EXPECT_LT(Pos(segment2).y, -1.0f);
    EXPECT_GT(Pos(segment2).y, -7.0f);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(0.0f, Pos(segment2).y);
    EXPECT_FLOAT_EQ(0.0f, Pos(bonusP2).y);
    EXPECT_LT(Pos(glass2).y, 2.4f);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(2.4f, Pos(glass2).y);
    EXPECT_TRUE(road.listRoadDisable.empty());

    // Step 3: segment 0, the bonus road at P1 and its glass sink.
    const size_t idleGlass = Glass().listBlock.size();
    road.PlayerCall();
    EXPECT_EQ(4u, road.listRoadActive.size());
    EXPECT_EQ(3u, road.listBonusActive.size());
    EXPECT_EQ(3u, road.listBlockBonus.size());
    EXPECT_EQ(2u, road.listBlock.size());
    EXPECT_EQ(road.listRoadActive.end(),
              std::find(road.listRoadActive.begin(), road.listRoadActive.end(), segment0));
    EXPECT_NE(bonusP1, road.listBonusActive[0]);
    Seconds(0.9f);
    EXPECT_LT(Pos(segment0).y, 0.0f);
    EXPECT_GT(Pos(segment0).y, -8.0f);
    EXPECT_TRUE(road.listRoadDisable.empty()) << "a piece is reusable only once it has sunk";
    Seconds(0.15f);
    EXPECT_FLOAT_EQ(-8.0f, Pos(segment0).y);
    EXPECT_FLOAT_EQ(-8.0f, Pos(bonusP1).y);
    EXPECT_FLOAT_EQ(-8.0f, Pos(bonusGlassP1).y);
    EXPECT_EQ(2u, road.listRoadDisable.size());
    EXPECT_EQ(idleGlass + 1, Glass().listBlock.size());
    EXPECT_EQ(bonusGlassP1, Glass().listBlock.back());

    // Step 4: the piece returned last (the bonus road) comes back first, as the new segment.
    road.PlayerCall();
    EXPECT_EQ(bonusP1, road.listRoadActive.back());
    EXPECT_EQ(segment0, road.listBonusActive.back());
    EXPECT_EQ(bonusGlassP1, road.listBlock.back());
}

TEST_F(RoadControlTest, GeneratedRoadStaysAxisAlignedAndNeverHeadsBack) {
    // Several seeds: the start of a road draws two headings in a row, which is where a
    // sideways run could turn straight back on itself.
    for (uint64_t seed : {1u, 2u, 3u, 5u, 8u, 13u, 21u, 34u, 55u, 89u}) {
        Boot(seed);
        RoadControl& road = Road();
        std::vector<Vec3> path(road.listPointActive.begin(), road.listPointActive.end());
        for (int i = 0; i < (seed == 1u ? 120 : 12); ++i) {
            road.PlayerCall();
            path.push_back(road.listPointActive.back());
            // The new hidden segment and pane, placed exactly from its two points.
            const size_t n = path.size();
            const Vec3 a = path[n - 2];
            const Vec3 b = path[n - 1];
            const Vec3 d = Heading(a, b);
            ExpectPieceLeaving(road.listRoadActive.back(), a, d, glm::length(b - a) - 3.0f, -8.0f);
            ExpectPaneLeaving(road.listBlock.back(), a, d, -3.0f);
            Frames(70);
        }
        for (size_t i = 1; i < path.size(); ++i) {
            const Vec3 a = path[i - 1];
            const Vec3 b = path[i];
            EXPECT_TRUE(a.x == b.x || a.z == b.z) << "seed " << seed << " step " << i;
            EXPECT_GE(b.z, a.z);
            const float length = glm::length(b - a);
            EXPECT_GE(length, i == 1 ? 14.0f : 9.5f);
            EXPECT_LE(length, i == 1 ? 14.0f : 18.0f);
            if (i >= 2) {
                // A sideways run only ends by turning forward.
                const float before = path[i - 1].x - path[i - 2].x;
                const float now = b.x - a.x;
                EXPECT_GE(before * now, 0.0f) << "reversed along x: seed " << seed << " step " << i;
            }
        }
    }
}

TEST_F(RoadControlTest, PoolsKeepThePieceCountFlat) {
    RoadControl& road = Road();
    int countAfterWarmUp = 0;
    for (int i = 0; i < 40; ++i) {
        // The ball would return the path glass it breaks; here the test does.
        Glass().SetBlock(road.listBlock[0]);
        road.PlayerCall();
        Seconds(1.1f);
        if (i == 6) {
            countAfterWarmUp = Objects::Count();
        }
    }
    EXPECT_EQ(countAfterWarmUp, Objects::Count());
    EXPECT_EQ(4u, road.listRoadActive.size());
    EXPECT_EQ(3u, road.listBonusActive.size());
}

TEST_F(RoadControlTest, SinkingStandsStillWhilePaused) {
    RoadControl& road = Road();
    road.PlayerCall();
    road.PlayerCall();
    SceneObject* segment0 = road.listRoadActive[0];
    road.PlayerCall();
    Seconds(0.3f);
    Time::SetScale(0.0f);
    // The step already added shows in the first paused frame; then nothing moves.
    Frame();
    const float y = Pos(segment0).y;
    EXPECT_LT(y, 0.0f);
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(y, Pos(segment0).y);
    EXPECT_TRUE(road.listRoadDisable.empty());
    Time::SetScale(1.0f);
    Seconds(0.8f);
    EXPECT_FLOAT_EQ(-8.0f, Pos(segment0).y);
    EXPECT_EQ(segment0, road.listRoadDisable.front());
}

TEST_F(RoadControlTest, EndPosAndEndMatBelongToTheCornerJustReached) {
    RoadControl& road = Road();
    for (int k = 1; k <= 5; ++k) {
        road.PlayerCall();
        Frames(70);
        // The ball now stands on listPointActive[0], before its next PlayerCall.
        const Vec3 corner = road.listPointActive[0];
        const Vec3 next = road.listPointActive[1];
        const Vec3 end = road.GetEndPos();
        EXPECT_NEAR(4.0f, glm::length(Vec3(end.x, 0.0f, end.z) - corner), 1e-4f) << k;
        // Across the path's way on: the bonus road is the branch the path does not take.
        EXPECT_NEAR(0.0f, glm::dot(Heading(corner, next), Vec3(end.x, 0.0f, end.z) - corner),
                    1e-4f);
        const Material* mat = road.GetEndMat();
        const BlockUnit* pathGlass = road.listBlock[0];
        ExpectVec(corner + Heading(corner, next) * 4.0f + Vec3(0.0f, 2.4f, 0.0f), Pos(pathGlass));
        EXPECT_EQ(road.listType[0] ? pathGlass->front1 : pathGlass->front2,
                  mat->GetColor("_FrontColor"));
    }
}
