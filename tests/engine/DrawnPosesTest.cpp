#include "engine/DrawnPoses.h"

#include "engine/EngineCore.h"
#include "platform/Engine.h"
#include "platform/RectTransform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {
constexpr float kStep = 1.0f / 60.0f;

// Two steps of a scene with a rolling ball, a survivor of scene loads and a UI label: the first
// places them, `change` moves them in the second. The poses are recorded at each step's
// drawing point, as the window does.
class DrawnPosesTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineCore::Reset();
        poses = DrawnPoses{};
        Scenes::Register("Run", [] {
            if (Objects::FindByName("keeper") == nullptr) {
                Objects::KeepAcrossLoads(Objects::Create("keeper"));
            }
            Objects::Create("ball").GetTransform().SetLocalPosition({1.0f, 2.0f, 0.0f});
            Objects::Create("label").Add<RectTransform>().anchoredPosition = {10.0f, 0.0f};
        });
        EngineCore::Get().Boot();
        Step();
    }
    void TearDown() override { EngineCore::Reset(); }

    void Step() {
        FrameHooks hooks;
        hooks.render = [this] { poses.Record(); };
        EngineCore::Get().RunFrame(kStep, hooks);
    }
    static Transform& Of(const char* name) {
        SceneObject* o = Objects::FindByName(name);
        EXPECT_NE(o, nullptr) << name;
        return o->GetTransform();
    }
    // The ball's place while drawn at `fraction`.
    Vec3 BallAt(float fraction) {
        Vec3 drawn{0.0f};
        poses.Draw(fraction, [&] { drawn = Of("ball").LocalPosition(); });
        return drawn;
    }

    DrawnPoses poses;
};

TEST_F(DrawnPosesTest, DrawsTheBlendOfTheLastTwoStepsAndPutsTheSimulatedPosesBack) {
    Transform& ball = Of("ball");
    ball.SetLocalEulerAngles({0.0f, 0.0f, 350.0f});
    Step();
    ball.SetLocalPosition({1.2f, 2.0f, -0.1f});
    // Across 0 degrees: the short way, through 355.
    ball.SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    ball.SetLocalScale({2.0f, 1.0f, 1.0f});
    Of("label").Owner().Get<RectTransform>()->anchoredPosition = {30.0f, 4.0f};
    Step();
    ball.SetLocalEulerAngles({0.0f, 0.0f, 0.0f});

    struct Case {
        float fraction;
        Vec3 position;
        Vec2 anchored;
        float scaleX;
        float angle;
    };
    for (const Case c : {Case{0.0f, {1.0f, 2.0f, 0.0f}, {10.0f, 0.0f}, 1.0f, 350.0f},
                         Case{0.5f, {1.1f, 2.0f, -0.05f}, {20.0f, 2.0f}, 1.5f, 355.0f},
                         Case{1.0f, {1.2f, 2.0f, -0.1f}, {30.0f, 4.0f}, 2.0f, 0.0f}}) {
        Vec3 scale{0.0f};
        Vec3 angles{0.0f};
        Vec3 position{0.0f};
        Vec2 anchored{0.0f};
        poses.Draw(c.fraction, [&] {
            position = ball.LocalPosition();
            scale = ball.LocalScale();
            angles = EulerFromQuat(ball.LocalRotation());
            anchored = Of("label").Owner().Get<RectTransform>()->anchoredPosition;
        });
        EXPECT_NEAR(glm::distance(position, c.position), 0.0f, 1e-5f) << c.fraction;
        EXPECT_NEAR(glm::distance(anchored, c.anchored), 0.0f, 1e-4f) << c.fraction;
        EXPECT_NEAR(scale.x, c.scaleX, 1e-5f) << c.fraction;
        const float turn = std::fmod(angles.z - c.angle + 540.0f, 360.0f) - 180.0f;
        EXPECT_NEAR(turn, 0.0f, 0.01f) << c.fraction;
        // Exactly as simulated after the drawing, the angles as they were set included.
        EXPECT_EQ(ball.LocalPosition(), Vec3(1.2f, 2.0f, -0.1f));
        EXPECT_EQ(ball.LocalScale(), Vec3(2.0f, 1.0f, 1.0f));
        EXPECT_EQ(ball.LocalEulerAngles(), Vec3(0.0f));
        EXPECT_EQ(ball.LocalRotation(), QuatFromEuler(Vec3(0.0f)));
        EXPECT_EQ(Of("label").Owner().Get<RectTransform>()->anchoredPosition, Vec2(30.0f, 4.0f));
    }
}

TEST_F(DrawnPosesTest, JumpsHiddenObjectsAndLoadsAreDrawnAsTheyStand) {
    struct Case {
        std::string name;
        std::function<void(DrawnPoses&)> change;
        bool blended;
    };
    const Case cases[] = {
        {"a small move",
         [](DrawnPoses&) {
             Of("ball").SetLocalPosition({1.5f, 2.0f, 0.0f});
         },
         true},
        {"a pool's piece taken ahead",
         [](DrawnPoses&) {
             Of("ball").SetLocalPosition({9.0f, 2.0f, 0.0f});
         },
         false},
        {"a snapped rotation",
         [](DrawnPoses&) {
             Of("ball").SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
         },
         false},
        {"a snapped rotation on the move",
         [](DrawnPoses&) {
             Of("ball").SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
             Of("ball").SetLocalPosition({1.5f, 2.0f, 0.0f});
         },
         true},
        {"shown at the second step only",
         [](DrawnPoses& poses) {
             Transform& ball = Of("ball");
             ball.Owner().SetActive(false);
             poses.Record();
             ball.Owner().SetActive(true);
             ball.SetLocalPosition({1.5f, 2.0f, 0.0f});
         },
         false},
    };
    for (const Case& c : cases) {
        SetUp();
        c.change(poses);
        Step();
        LocalPose drawn;
        poses.Draw(0.5f, [&] { drawn = EngineAccess::Pose(Of("ball")); });
        EXPECT_EQ(drawn != EngineAccess::Pose(Of("ball")), c.blended) << c.name;
    }

    // A scene load: the survivor, moved a little, is not blended across it either.
    SetUp();
    Of("keeper").SetLocalPosition({0.6f, 0.0f, 0.0f});
    Step();
    Scenes::Load(Scenes::ActiveIndex());
    Of("keeper").SetLocalPosition({0.7f, 0.0f, 0.0f});
    Step();
    Vec3 keeper{0.0f};
    poses.Draw(0.5f, [&] { keeper = Of("keeper").LocalPosition(); });
    EXPECT_EQ(keeper, Vec3(0.7f, 0.0f, 0.0f));

    // A new engine core whose objects take the old one's sequence numbers and scene load count:
    // its ball is not blended from the old one's (the window outlives cores in its tests).
    SetUp();
    EngineCore::Reset();
    Scenes::Register("Run", [] {
        Objects::Create("keeper");
        Objects::Create("ball").GetTransform().SetLocalPosition({1.5f, 2.0f, 0.0f});
    });
    EngineCore::Get().Boot();
    Step();
    EXPECT_EQ(BallAt(0.5f), Vec3(1.5f, 2.0f, 0.0f));
}

TEST_F(DrawnPosesTest, APoseChangedAfterTheStepIsDrawnAsItIsAndKept) {
    Of("ball").SetLocalPosition({1.5f, 2.0f, 0.0f});
    Step();
    // Angles read since the step are worked out from the same rotation: still blended.
    Of("ball").Rotate({0.0f, 1.0f, 0.0f}, 5.0f);
    Of("ball").SetLocalPosition({1.55f, 2.0f, 0.0f});
    Step();
    (void)Of("ball").LocalEulerAngles();
    EXPECT_NE(BallAt(0.5f), Of("ball").LocalPosition());
    // As an end-of-frame routine or a frame without a step would leave it.
    Of("ball").SetLocalPosition({1.6f, 2.0f, 0.0f});
    EXPECT_EQ(BallAt(0.5f), Vec3(1.6f, 2.0f, 0.0f));
    EXPECT_EQ(Of("ball").LocalPosition(), Vec3(1.6f, 2.0f, 0.0f));
    // Destroyed since the step: nothing of it is touched.
    Objects::Destroy(Of("label").Owner());
    EngineCore::Get().RunFrame(kStep);
    ASSERT_EQ(Objects::FindByName("label"), nullptr);
    EXPECT_EQ(BallAt(0.5f), Vec3(1.6f, 2.0f, 0.0f));
}
} // namespace
