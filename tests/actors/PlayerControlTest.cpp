#include "world/RunWorld.h"

#include "actors/OrangeMest.h"
#include "platform/Rendering.h"
#include "platform/Time.h"
#include "scenes/Meshes.h"
#include "world/BlockUnit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
bool NearColor(Color a, Color b) {
    return glm::length(a - b) < 1e-4f;
}

class PlayerControlTest : public RunWorld {
protected:
    // Steps one frame at a time until the ball stands on `corner` (ball-centre position).
    int FramesToReach(Vec3 corner, int limit = 600) {
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (Ball().Position() == corner) {
                return i;
            }
        }
        return -1;
    }
    // Boots the first seed whose first two glass types are (un)equal.
    void BootWithFirstTypes(bool equal) {
        for (uint64_t seed = 1; seed < 100; ++seed) {
            Boot(seed);
            if ((Road().listType[0] == Road().listType[1]) == equal) {
                return;
            }
        }
        FAIL() << "no seed found";
    }
    static Color ColorOf(bool isType1) { return isType1 ? Player().c1 : Player().c2; }
    static Vec3 TopOfBall() { return Ball().TransformDirection({0.0f, 1.0f, 0.0f}); }
};
} // namespace

TEST_F(PlayerControlTest, StartsOverTheFirstPointInTheFirstGlassColour) {
    for (uint64_t seed : {1u, 2u, 3u, 4u}) {
        Boot(seed);
        EXPECT_EQ(Vec3(0.0f, 2.5f, 0.0f), Ball().Position());
        EXPECT_EQ(ColorOf(Road().listType[0]), BallColor());
        EXPECT_NE(Player().c1, Player().c2);
    }
}

TEST_F(PlayerControlTest, FirstSegmentRollsToTheCornerInLengthOverSpeed) {
    StartRun();
    const float duration = 14.0f / 7.5f;
    const Vec3 rigStart = Cam().GetTransform().Position();
    Frames(3);
    // Spinning about +x: the top of the ball moves toward +z, the way it rolls.
    EXPECT_GT(TopOfBall().z, 0.1f);
    EXPECT_NEAR(0.0f, TopOfBall().x, 1e-5f);
    Frames(27);
    // The camera heads for the corner ahead and runs ahead of the ball.
    const Vec3 followed = Cam().GetTransform().Position() - rigStart;
    EXPECT_GT(followed.z, Ball().Position().z + 1.0f);
    const int frames = 30 + FramesToReach({0.0f, 2.5f, 14.0f});
    EXPECT_NEAR(duration * 60.0f, float(frames), 1.0f);
}

TEST_F(PlayerControlTest, SidewaysSegmentSpinsAboutZAndUsesTheSpeedAtItsStart) {
    StartTestRun();
    ASSERT_GT(FramesToReach({0.0f, 2.5f, 14.0f}), 0);
    // One glass has broken on the way: 7.5 + 0.05.
    EXPECT_FLOAT_EQ(7.55f, Player().speed);
    const Vec3 p2 = Road().listPointActive[1] + Vec3(0.0f, 2.5f, 0.0f);
    ASSERT_LT(p2.x, 0.0f);
    Frames(3);
    EXPECT_LT(TopOfBall().x, -0.1f);
    EXPECT_NEAR(0.0f, TopOfBall().z, 1e-5f);
    // A speed change under way does not change this segment's time.
    Player().speed = 20.0f;
    const int frames = 3 + FramesToReach(p2);
    EXPECT_NEAR(-p2.x / 7.55f * 60.0f, float(frames), 1.0f);
}

TEST_F(PlayerControlTest, LongFrameLandsExactlyOnTheCornerAndTimeIsNotCarriedOver) {
    StartTestRun();
    Frames(100);
    Frame(1.0f / 3.0f);
    EXPECT_EQ(Vec3(0.0f, 2.5f, 14.0f), Ball().Position());
    // The next segment starts from zero and takes this frame's whole step.
    Frame(0.1f);
    const float moved = glm::length(Ball().Position() - Vec3(0.0f, 2.5f, 14.0f));
    EXPECT_NEAR(0.1f * Player().speed, moved, 1e-3f);
}

TEST_F(PlayerControlTest, PausedBallNeitherMovesNorSpins) {
    StartTestRun();
    Frames(30);
    Time::SetScale(0.0f);
    Frame();
    const Vec3 at = Ball().Position();
    const Quat turned = Ball().Rotation();
    Seconds(3.0f);
    EXPECT_EQ(at, Ball().Position());
    EXPECT_EQ(turned, Ball().Rotation());
    Time::SetScale(1.0f);
    Frame();
    EXPECT_GT(Ball().Position().z, at.z);
}

TEST_F(PlayerControlTest, SpeedGrowsBelowFourteenOnly) {
    struct Case {
        float before;
        float after;
    };
    const Case cases[] = {{7.5f, 7.55f}, {13.97f, 14.02f}, {14.0f, 14.0f}, {14.02f, 14.02f}};
    for (const Case& c : cases) {
        Player().speed = c.before;
        Player().IncreaseSpeed();
        EXPECT_FLOAT_EQ(c.after, Player().speed) << c.before;
    }
}

TEST_F(PlayerControlTest, GlassOfTheEnteredRoadBreaksFourTenthsAfterTheCorner) {
    StartRun();
    BlockUnit* glass = Glass().listBlock.empty() ? nullptr : Glass().listBlock.back();
    EXPECT_EQ(nullptr, glass);
    // The first segment's glass, taken from the road at the segment start.
    BlockUnit* first = nullptr;
    for (const auto& o : EngineCore::Get().AllObjects()) {
        if (BlockUnit* b = o->Get<BlockUnit>();
            b && o->GetTransform().Position() == Vec3(0.0f, 2.4f, 4.0f)) {
            first = b;
        }
    }
    ASSERT_NE(nullptr, first);
    Seconds(0.38f);
    EXPECT_EQ(Vec3(0.0f, 2.4f, 4.0f), first->GetTransform().Position());
    EXPECT_EQ(0, Plays("score"));
    EXPECT_FLOAT_EQ(7.5f, Player().speed);
    Seconds(0.04f);
    EXPECT_EQ(Vec3(0.0f, -100.0f, 0.0f), first->GetTransform().Position());
    EXPECT_EQ(first, Glass().listBlock.back());
    EXPECT_EQ(1, Plays("score"));
    EXPECT_FLOAT_EQ(7.55f, Player().speed);
    EXPECT_LT(Camera::Main()->orthographicSize, 16.5f);
    // The shatter was laid where the glass stood.
    bool shattered = false;
    for (const auto& o : EngineCore::Get().AllObjects()) {
        shattered |= o->Get<OrangeMest>() && o->GetTransform().Position() == Vec3(0.0f, 2.4f, 4.0f);
    }
    EXPECT_TRUE(shattered);
}

TEST_F(PlayerControlTest, SameTypeKeepsTheColour) {
    BootWithFirstTypes(true);
    const Color start = BallColor();
    StartRun();
    Seconds(1.0f);
    EXPECT_EQ(start, BallColor());
    EXPECT_EQ(1, Plays("score"));
}

TEST_F(PlayerControlTest, OtherTypeFadesFromTheOtherColourAfterTheBreak) {
    BootWithFirstTypes(false);
    const bool next = Road().listType[1];
    StartRun();
    // The glass breaks in frame 24 (0.4 s); the fade's first step runs in the same frame.
    Frames(23);
    EXPECT_EQ(ColorOf(!next), BallColor());
    EXPECT_EQ(0, Plays("score"));
    // The fade starts from the other type's colour, whatever is on screen.
    Player().playerMat->SetColor("_Color", Color(0.0f));
    Frame();
    ASSERT_EQ(1, Plays("score"));
    const Color from = ColorOf(!next);
    const Color to = ColorOf(next);
    EXPECT_TRUE(NearColor(from + (to - from) * (1.0f / 18.0f), BallColor()));
    Frames(9);
    EXPECT_TRUE(NearColor(from + (to - from) * (10.0f / 18.0f), BallColor()));
    Frames(8);
    EXPECT_EQ(to, BallColor());
}

TEST_F(PlayerControlTest, SkinIndexPicksTheMeshEveryFrame) {
    PlayerControl& player = Player();
    MeshFilter& filter = *player.Owner().Get<MeshFilter>();
    const auto sceneMesh = filter.mesh;
    ASSERT_NE(nullptr, sceneMesh);
    std::vector<std::shared_ptr<const Mesh>> shapes;
    for (int i = 0; i < 7; ++i) {
        auto mesh = std::make_shared<Mesh>();
        mesh->name = "skin" + std::to_string(i + 1);
        shapes.push_back(mesh);
    }
    player.newMeshCube = shapes[0];
    player.newMeshCapsule = shapes[1];
    player.newMeshSphere = shapes[2];
    player.newMeshSpike = shapes[3];
    player.newMeshThorus = shapes[4];
    player.newMeshCylinder = shapes[5];
    player.newMeshBucky = shapes[6];

    Frame();
    EXPECT_EQ(sceneMesh, filter.mesh) << "no skin stored: the scene's mesh stays";
    struct Case {
        int skin;
        const char* mesh;
    };
    // 0 and values outside 1..7 keep whatever mesh the ball has.
    const Case cases[] = {{3, "skin3"},  {9, "skin3"}, {5, "skin5"}, {0, "skin5"}, {1, "skin1"},
                          {-2, "skin1"}, {7, "skin7"}, {2, "skin2"}, {4, "skin4"}, {6, "skin6"}};
    for (const Case& c : cases) {
        prefs.SetInt("Skin", c.skin);
        Frame();
        EXPECT_EQ(c.mesh, filter.mesh->name) << "Skin " << c.skin;
    }
}

TEST_F(PlayerControlTest, TestBallFollowsEveryCornerWithPooledPieces) {
    StartTestRun();
    std::vector<Vec3> corners;
    std::vector<Vec3> visited;
    int objects = 0;
    for (int frame = 0; frame < 60 * 90; ++frame) {
        const Vec3 ahead = Road().listPointActive[0] + Vec3(0.0f, 2.5f, 0.0f);
        if (corners.empty() || corners.back() != ahead) {
            corners.push_back(ahead);
        }
        Frame();
        if (Ball().Position() == ahead) {
            visited.push_back(ahead);
        }
        if (frame == 60 * 20) {
            objects = Objects::Count();
        }
    }
    ASSERT_GT(corners.size(), 40u);
    // Every corner but the one the ball is heading for now was stood on exactly.
    corners.pop_back();
    for (const Vec3& c : corners) {
        EXPECT_NE(visited.end(), std::find(visited.begin(), visited.end(), c));
    }
    EXPECT_EQ(objects, Objects::Count());
    EXPECT_FALSE(Player().isGameover);
}
