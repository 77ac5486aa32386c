#include "support/TestGame.h"

#include "actors/PlayerControl.h"
#include "platform/Rendering.h"
#include "session/AutoplayBot.h"
#include "world/ArrowControl.h"
#include "world/ArrowUnit.h"
#include "world/BlockUnit.h"
#include "world/MainObjControl.h"
#include "world/RoadControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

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

// Object-space bounds of a mesh, worked out once per mesh.
struct Bounds {
    Vec3 min{1e9f};
    Vec3 max{-1e9f};
};

Bounds WorldBounds(const SceneObject& o, const Mesh& mesh) {
    static std::map<const Mesh*, Bounds> local;
    auto [it, fresh] = local.try_emplace(&mesh);
    if (fresh) {
        for (Vec3 v : mesh.vertices) {
            it->second.min = glm::min(it->second.min, v);
            it->second.max = glm::max(it->second.max, v);
        }
    }
    const Bounds& b = it->second;
    const glm::mat4 toWorld = o.GetTransform().LocalToWorld();
    Bounds world;
    for (int i = 0; i < 8; ++i) {
        const Vec4 corner{i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y,
                          i & 4 ? b.max.z : b.min.z, 1.0f};
        const Vec3 w = Vec3(toWorld * corner);
        world.min = glm::min(world.min, w);
        world.max = glm::max(world.max, w);
    }
    return world;
}

// Whether the ray from `from` along `dir` passes through the box (slab test), past a hair.
bool RayHits(Vec3 from, Vec3 dir, const Bounds& box) {
    float near = 1e-3f;
    float far = 1e9f;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(dir[axis]) < 1e-9f) {
            if (from[axis] < box.min[axis] || from[axis] > box.max[axis]) {
                return false;
            }
            continue;
        }
        float t0 = (box.min[axis] - from[axis]) / dir[axis];
        float t1 = (box.max[axis] - from[axis]) / dir[axis];
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        near = std::max(near, t0);
        far = std::min(far, t1);
    }
    return near <= far;
}

// Points on the top of an arrow mark: its outline and centre, in the mark's own frame.
const Vec3 markPoints[] = {{-0.6f, 0.04f, 0.0f}, {0.0f, 0.04f, 0.5f},  {0.0f, 0.04f, 0.2f},
                           {0.6f, 0.04f, 0.2f},  {0.6f, 0.04f, -0.2f}, {0.0f, 0.04f, -0.2f},
                           {0.0f, 0.04f, -0.5f}, {0.0f, 0.04f, 0.0f}};

struct Cover {
    bool byPiece = false;
    bool byBall = false;
};

// What lies between the camera and the arrow mark: the view ray from each mark point toward the
// camera, against the bounds of every piece drawn (roads, panes, arrows, the start pad). The
// ball is told apart; the backdrop and the flying shards are no pieces.
Cover Covering(const Transform& mark, const Camera& cam) {
    const Vec3 toCamera = -cam.GetTransform().TransformDirection({0.0f, 0.0f, 1.0f});
    const SceneObject* backdrop = Objects::FindByName("Backdrop");
    const glm::mat4 markToWorld = mark.LocalToWorld();
    Vec3 points[std::size(markPoints)];
    float lowest = 1e9f;
    for (size_t i = 0; i < std::size(markPoints); ++i) {
        points[i] = Vec3(markToWorld * Vec4(markPoints[i], 1.0f));
        lowest = std::min(lowest, points[i].y);
    }
    Cover cover;
    for (const auto& object : EngineCore::Get().AllObjects()) {
        const SceneObject& o = *object;
        const MeshRenderer* renderer = o.Get<MeshRenderer>();
        const MeshFilter* filter = o.Get<MeshFilter>();
        if (&o == &mark.Owner() || &o == backdrop || o.name == "piece" || renderer == nullptr ||
            !renderer->enabled || filter == nullptr || !filter->mesh || !o.ActiveInHierarchy()) {
            continue;
        }
        const Bounds box = WorldBounds(o, *filter->mesh);
        // The view rays climb toward the camera: nothing wholly below the mark can cover it.
        if (box.max.y < lowest) {
            continue;
        }
        for (Vec3 p : points) {
            if (RayHits(p, toCamera, box)) {
                (o.tag == "Player" ? cover.byBall : cover.byPiece) = true;
                break;
            }
        }
    }
    return cover;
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
    // Frames in which the arrow of the corner ahead stood risen, and in how many of them a piece
    // or the ball lay between it and the camera.
    int arrowFrames = 0;
    int arrowAtCorner = 0;
    int arrowByPiece = 0;
    int arrowByBall = 0;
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

        // Risen: the arrow's root has come up to the road's level.
        const ArrowUnit& arrow = *registry.arrowCrt->currentArrow;
        if (arrow.GetTransform().Position().y >= 0.0f) {
            const Cover cover = Covering(*arrow.arrow, cam);
            ++f.arrowFrames;
            const Vec3 root = arrow.GetTransform().Position();
            f.arrowAtCorner += root.x == corner.x && root.z == corner.z ? 1 : 0;
            f.arrowByPiece += cover.byPiece ? 1 : 0;
            f.arrowByBall += cover.byBall ? 1 : 0;
        }
        if (sinceCorner >= settleTime) {
            ++f.settledFrames;
            f.settledInside += region <= 0.0f ? 1 : 0;
            f.settledWorst = std::max(f.settledWorst, region);
        }
    }
}

// Four-minute runs that reach the top speed, measured once for the tests below.
const Framing& Measured() {
    static const Framing f = [] {
        Framing sum;
        for (uint64_t seed = 1; seed <= 5; ++seed) {
            MeasureRun(seed, 60 * 240, sum);
        }
        return sum;
    }();
    return f;
}
} // namespace

// The look the scene promises in a 9:16 window: the ball always on screen, and the corner ahead
// with both of its panes once the segment has settled. Right at a segment start the corner may
// lie a whole segment away, past the narrow side of the frame, while the camera still frames the
// corner just reached.
TEST(FramingTest, BallAndCornerAheadStayInThePortraitFrame) {
    const Framing& f = Measured();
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

// From the moment the arrow of the corner ahead has risen, no road piece, pane, other arrow or
// the start pad lies between it and the camera, whatever the old corners' walls do at top speed.
// The ball rolling past the corner may pass in front of it, and is counted apart.
TEST(FramingTest, ArrowAheadIsNeverCoveredOnceRisen) {
    const Framing& f = Measured();
    std::printf("arrow risen in %d frames; covered by a piece in %d, by the ball in %d\n",
                f.arrowFrames, f.arrowByPiece, f.arrowByBall);
    ASSERT_GT(f.arrowFrames, f.frames / 2);
    EXPECT_EQ(f.arrowAtCorner, f.arrowFrames) << "the current arrow is the corner ahead's";
    EXPECT_EQ(f.arrowByPiece, 0);
}
