/*
 * These tests check the arrow that stands at a road corner and lets the player choose between the
 * two roads leaving it. Some call the arrow control directly with three road points, while others
 * let the road control place the arrows. Taps go through the engine's input state and a real
 * frame, and the results are read from the chosen direction, the mark's transform, the road piece
 * and the recorded sounds. Arrow motion is spread over time, so frames must run between an action
 * and the check of its end position.
 */
#include "world/RunWorld.h"

#include "world/ArrowUnit.h"
#include "world/MainState.h"

#include <algorithm>

namespace {
using State = MainState::State;

// Where an arrow mark with these world Euler angles points (it points toward -X at zero).
Vec3 DirOf(Vec3 euler) {
    // Only yaw is used here: 0 gives -X, 90 gives +Z and 180 gives +X.
    return QuatFromEuler(euler) * Vec3(-1.0f, 0.0f, 0.0f);
}

// Reads the mark's actual transform, so it lags behind the chosen direction until a turn has
// finished.
Vec3 MarkDirection(const ArrowUnit& unit) {
    return unit.arrow->TransformDirection({-1.0f, 0.0f, 0.0f});
}

// Rotated vectors carry rounding error, so directions are compared by distance rather than by
// exact equality.
bool Near(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
    return glm::length(a - b) < tolerance;
}

// The flag is up for exactly one frame, so later waits do not count as further taps. Each press
// also advances the game by 1/60 s.
void Press() {
    EngineCore::Get().Input().pointerPressed = true;
    EngineCore::Get().RunFrame(1.0f / 60.0f);
    EngineCore::Get().Input().pointerPressed = false;
}

class ArrowControlTest : public RunWorld {
protected:
    // One arrow for the corner ahead, standing and idle, in a run.
    ArrowUnit& PlaceIdleArrow() {
        // The state switches to Ingame only after the waiting frames, and the sound log is cleared
        // last, so a test counts just the sounds its own taps cause.
        Road().PlayerCall();
        Frames(40);
        MainState::SetState(State::Ingame);
        audio.ClearEvents();
        return *Arrows().currentArrow;
    }
};
} // namespace

TEST_F(ArrowControlTest, ChoicePairHoldsTheTwoRoadsLeavingTheCorner) {
    struct Case {
        const char* shape;
        Vec3 p1, p2, p3;
        // Expected second entry of the pair; the first is yaw 90 (+Z) for every shape below.
        Vec3 second;
        // The one side of the corner with no road. Going straight toward +x, the player arrives
        // from -x and the roads leave to +x and +z, which leaves -z for the mark.
        Vec3 side;
        Vec3 bonus;
    };
    const Vec3 left{0.0f, 0.0f, 0.0f};
    const Vec3 right{0.0f, 180.0f, 0.0f};
    const Case cases[] = {
        {"straight on toward +x",
         {0.0f, 0.0f, 14.0f},
         {12.0f, 0.0f, 14.0f},
         {24.0f, 0.0f, 14.0f},
         right,
         {0.0f, 0.0f, -1.0f},
         {0.0f, 0.0f, 1.0f}},
        {"straight on toward -x",
         {0.0f, 0.0f, 14.0f},
         {-12.0f, 0.0f, 14.0f},
         {-24.0f, 0.0f, 14.0f},
         left,
         {0.0f, 0.0f, -1.0f},
         {0.0f, 0.0f, 1.0f}},
        {"straight on forward",
         {0.0f, 0.0f, 0.0f},
         {0.0f, 0.0f, 14.0f},
         {0.0f, 0.0f, 28.0f},
         left,
         {1.0f, 0.0f, 0.0f},
         {-1.0f, 0.0f, 0.0f}},
        {"from -x turning forward",
         {0.0f, 0.0f, 14.0f},
         {-12.0f, 0.0f, 14.0f},
         {-12.0f, 0.0f, 28.0f},
         left,
         {0.0f, 0.0f, -1.0f},
         {-1.0f, 0.0f, 0.0f}},
        {"from +x turning forward",
         {0.0f, 0.0f, 14.0f},
         {12.0f, 0.0f, 14.0f},
         {12.0f, 0.0f, 28.0f},
         right,
         {0.0f, 0.0f, -1.0f},
         {1.0f, 0.0f, 0.0f}},
        {"forward turning to -x",
         {0.0f, 0.0f, 0.0f},
         {0.0f, 0.0f, 14.0f},
         {-12.0f, 0.0f, 14.0f},
         left,
         {1.0f, 0.0f, 0.0f},
         {0.0f, 0.0f, 1.0f}},
        {"forward turning to +x",
         {0.0f, 0.0f, 0.0f},
         {0.0f, 0.0f, 14.0f},
         {12.0f, 0.0f, 14.0f},
         right,
         {-1.0f, 0.0f, 0.0f},
         {0.0f, 0.0f, 1.0f}},
    };
    // All cases share one arrow control, so only the first pass meets the scene's first arrow.
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        ArrowControl& arrows = Arrows();
        arrows.SetNewArrow(c.p1, c.p2, c.p3);
        Frame();
        ArrowUnit& unit = *arrows.currentArrow;
        EXPECT_EQ(Vec3(0.0f, 90.0f, 0.0f), arrows.listDirect[0]);
        EXPECT_EQ(c.second, arrows.listDirect[1]);

        const Vec3 path = glm::normalize(c.p3 - c.p2);
        const Vec3 a = DirOf(arrows.listDirect[0]);
        const Vec3 b = DirOf(arrows.listDirect[1]);
        // The path may sit in either slot. For the straight run toward +x it is slot 1, while for
        // a turn forward it is slot 0, so both orders are accepted.
        EXPECT_TRUE((Near(a, path) && Near(b, c.bonus)) || (Near(a, c.bonus) && Near(b, path)));

        // The mark shows what GetDirect answers; it stands beside the corner.
        EXPECT_TRUE(Near(arrows.GetDirect(), MarkDirection(unit)));
        EXPECT_TRUE(Near(c.side * 1.2f + Vec3(0.0f, 2.81f, 0.0f), unit.arrow->LocalPosition()));
        // The scene's first arrow stands at road level; later ones wait below it.
        EXPECT_EQ(Vec3(c.p2.x, first ? 0.0f : -5.5f, c.p2.z), unit.GetTransform().Position());
        // Its road piece fills the gap past the corner toward the road shown.
        const Vec3 corner = unit.GetTransform().Position();
        // The corner keeps the arrow's own height, so for a waiting arrow the road piece is
        // expected at -5.5 as well.
        EXPECT_TRUE(Near(corner + arrows.GetDirect() * 2.25f, unit.road->Position()));
        EXPECT_EQ(Vec3(3.0f, 4.0f, 1.5f), unit.road->LocalScale());
        first = false;
    }
}

TEST_F(ArrowControlTest, ArrowOfEachCornerCoversThePathAndItsBonusRoad) {
    RoadControl& road = Road();
    int showsPath = 0;
    const int corners = 200;
    for (int k = 1; k <= corners; ++k) {
        road.PlayerCall();
        const Vec3 corner = road.listPointActive[0];
        const Vec3 path = glm::normalize(road.listPointActive[1] - corner);
        // This corner's bonus road is second from the end of the list, so at least two entries
        // must exist; the unsigned index would wrap otherwise.
        const Vec3 bonusCentre =
            road.listBonusActive[road.listBonusActive.size() - 2]->GetTransform().Position();
        // Height is dropped so that the direction stays level and can match a flat road direction.
        const Vec3 bonus = glm::normalize(Vec3(bonusCentre.x, 0.0f, bonusCentre.z) - corner);
        const ArrowControl& arrows = Arrows();
        const Vec3 a = DirOf(arrows.listDirect[0]);
        const Vec3 b = DirOf(arrows.listDirect[1]);
        ASSERT_TRUE((Near(a, path) && Near(b, bonus)) || (Near(a, bonus) && Near(b, path)))
            << "corner " << k;
        const Vec3 at = arrows.currentArrow->GetTransform().Position();
        // Height is left out because a newly set arrow may still be below road level.
        EXPECT_EQ(corner.x, at.x);
        EXPECT_EQ(corner.z, at.z);
        showsPath += ApproxEqual(arrows.GetDirect(), path) ? 1 : 0;
        Frames(70);
    }
    // Either road with equal chance.
    EXPECT_GT(showsPath, corners * 2 / 5);
    // With 200 corners the path must be shown more than 80 and fewer than 120 times, which leaves
    // room for random spread around 100.
    EXPECT_LT(showsPath, corners * 3 / 5);
}

TEST_F(ArrowControlTest, TapSwingsTheArrowAndIgnoresTapsWhileTurning) {
    ArrowUnit& unit = PlaceIdleArrow();
    ArrowControl& arrows = Arrows();
    const Vec3 before = arrows.GetDirect();
    const bool wasDirect0 = arrows.isDirect0;
    const Vec3 corner = unit.GetTransform().Position();

    Press();
    const Vec3 after = arrows.GetDirect();
    EXPECT_FALSE(Near(before, after)) << "the new direction counts from the tap on";
    EXPECT_NE(wasDirect0, arrows.isDirect0);
    EXPECT_TRUE(unit.roting);
    EXPECT_EQ(1, Plays("down"));

    // This tap lands one frame into the turn. It must neither flip the choice back nor play the
    // sound again.
    Press();
    EXPECT_TRUE(Near(after, arrows.GetDirect()));
    EXPECT_EQ(1, Plays("down"));

    Seconds(0.15f);
    EXPECT_FALSE(unit.roting);
    EXPECT_TRUE(Near(after, MarkDirection(unit)));
    EXPECT_TRUE(Near(corner + after * 2.25f, unit.road->Position()));

    // With the turn over, a second accepted tap returns to the first road, since the choice only
    // toggles between two entries.
    Press();
    Seconds(0.15f);
    EXPECT_TRUE(Near(before, arrows.GetDirect()));
    EXPECT_TRUE(Near(before, MarkDirection(unit)));
    EXPECT_EQ(2, Plays("down"));
}

TEST_F(ArrowControlTest, StartRotateIsIgnoredWhileATurnRuns) {
    ArrowUnit& unit = PlaceIdleArrow();
    const Vec3 forward{0.0f, 90.0f, 0.0f};
    const Vec3 left{0.0f, 0.0f, 0.0f};
    const Vec3 right{0.0f, 180.0f, 0.0f};
    unit.StartRotate(forward, left);
    Frame();
    // If this call took effect, the mark would end at +X instead of -X. The frame before it makes
    // sure the first turn is already running.
    unit.StartRotate(forward, right);
    Seconds(0.3f);
    EXPECT_FALSE(unit.roting);
    EXPECT_TRUE(Near(DirOf(left), MarkDirection(unit)));
    EXPECT_TRUE(Near(DirOf(left), unit.roadR->TransformDirection({-1.0f, 0.0f, 0.0f})));
}

TEST_F(ArrowControlTest, TapOutsideARunOrAfterTheLossDoesNothing) {
    ArrowUnit& unit = PlaceIdleArrow();
    ArrowControl& arrows = Arrows();
    const Vec3 before = arrows.GetDirect();
    for (State s : {State::Home, State::GameOver, State::Pause, State::Waiting}) {
        MainState::SetState(s);
        Press();
        EXPECT_TRUE(Near(before, arrows.GetDirect())) << int(s);
        EXPECT_FALSE(unit.roting);
    }
    MainState::SetState(State::Ingame);
    // The state is Ingame again here, so this flag alone has to block the tap.
    arrows.isGameOver = true;
    Press();
    EXPECT_TRUE(Near(before, arrows.GetDirect()));
    // The log was cleared before the first tap, so this covers all five presses.
    EXPECT_EQ(0, Plays("down"));
}

TEST_F(ArrowControlTest, ThirdArrowHandsTheOldestBackAndThePoolGivesArrowsInOrder) {
    ArrowControl& arrows = Arrows();
    const Vec3 p[] = {{0.0f, 0.0f, 0.0f},    {0.0f, 0.0f, 14.0f},   {-12.0f, 0.0f, 14.0f},
                      {-12.0f, 0.0f, 28.0f}, {-12.0f, 0.0f, 40.0f}, {6.0f, 0.0f, 40.0f}};
    // The return value is the arrow that has to leave, or null while no more than two stand.
    EXPECT_EQ(nullptr, arrows.SetNewArrow(p[0], p[1], p[2]));
    ArrowUnit* a = arrows.currentArrow;
    EXPECT_EQ(nullptr, arrows.SetNewArrow(p[1], p[2], p[3])) << "two arrows may stand";
    ArrowUnit* b = arrows.currentArrow;
    EXPECT_EQ(Vec3(-12.0f, -5.5f, 14.0f), b->GetTransform().Position());

    // Raised to road level over 0.5 s.
    arrows.MoveUpArrow();
    Seconds(0.25f);
    // Halfway through the 0.5 s rise from -5.5 to 0. At an even pace a 1/60 s frame moves it about
    // 0.18, hence the tolerance of 0.2.
    EXPECT_NEAR(-2.75f, b->GetTransform().Position().y, 0.2f);
    Seconds(0.3f);
    EXPECT_EQ(Vec3(-12.0f, 0.0f, 14.0f), b->GetTransform().Position());

    // The third arrow pushes out the oldest one. The caller gets it back and must return it
    // through SetArrow once it is free.
    EXPECT_EQ(a, arrows.SetNewArrow(p[2], p[3], p[4]));
    EXPECT_NE(a, arrows.currentArrow);
    EXPECT_TRUE(arrows.listArrowDisable.empty()) << "pooled only once it has sunk";

    // The pool gives arrows out in the order they came back.
    ArrowUnit* spare = Objects::Spawn(arrows.arrowTemplate).Get<ArrowUnit>();
    arrows.SetArrow(a);
    arrows.SetArrow(spare);
    // Now b is the oldest standing arrow and leaves, while a, pooled before the spare, is used
    // again.
    EXPECT_EQ(b, arrows.SetNewArrow(p[3], p[4], p[5]));
    EXPECT_EQ(a, arrows.currentArrow);
    arrows.SetNewArrow(p[4], p[5], p[5] + Vec3(10.0f, 0.0f, 0.0f));
    EXPECT_EQ(spare, arrows.currentArrow);
}

TEST_F(ArrowControlTest, TheRoadSinksTheLeavingArrowAndPoolsItOnArrival) {
    // The pointer is kept because currentArrow moves on to another arrow with the next road calls.
    ArrowUnit* a = &PlaceIdleArrow();
    const Vec3 standing = a->GetTransform().Position();
    Road().PlayerCall();
    Frames(40);
    EXPECT_EQ(standing, a->GetTransform().Position()) << "two arrows may stand";

    // Third road call counting the one in PlaceIdleArrow, so the first arrow now has to leave.
    Road().PlayerCall();
    Seconds(0.5f);
    // Sinking takes about 1 s, twice as long as rising: half of 5.5 is covered after 0.5 s, and
    // the full depth is checked at 1.05 s.
    EXPECT_NEAR(-2.75f, a->GetTransform().Position().y, 0.2f);
    EXPECT_TRUE(Arrows().listArrowDisable.empty());
    Seconds(0.55f);
    EXPECT_EQ(Vec3(standing.x, -5.5f, standing.z), a->GetTransform().Position());
    // Stops the test on a wrong size, since front() on an empty list is undefined.
    ASSERT_EQ(1u, Arrows().listArrowDisable.size());
    EXPECT_EQ(a, Arrows().listArrowDisable.front());
}
