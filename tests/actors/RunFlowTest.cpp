// The ball's corner test and death in the whole game: the HUD scores, the game-over screen ends.
#include "actors/OrangeMest.h"
#include "actors/PlayerControl.h"
#include "platform/Rendering.h"
#include "screens/InGameScript.h"
#include "screens/MainCanvas.h"
#include "support/TestGame.h"
#include "world/ArrowControl.h"
#include "world/ArrowUnit.h"
#include "world/MainObjControl.h"
#include "world/MainState.h"
#include "world/RoadControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {
using State = MainState::State;

bool Near(Vec3 a, Vec3 b) {
    return glm::length(a - b) < 1e-4f;
}

class RunFlowTest : public ::testing::Test {
protected:
    void TearDown() override {
        game.reset();
        Camera::SetMain(nullptr);
    }

    void Boot(uint64_t seed, std::vector<std::pair<std::string, int32_t>> prefs = {}) {
        game.reset();
        Camera::SetMain(nullptr);
        TestGame::Options options;
        options.seed = seed;
        options.prefs = std::move(prefs);
        game = std::make_unique<TestGame>(options);
        game->Step(3);
    }
    // A tap on the home screen starts the run.
    void Start() {
        game->Tap();
        game->Step(2);
        ASSERT_EQ(State::Ingame, MainState::GetState());
    }

    static RoadControl& Road() { return *MainObjControl::Instant()->roadCrt; }
    static ArrowControl& Arrows() { return *MainObjControl::Instant()->arrowCrt; }
    static PlayerControl& Player() { return *MainObjControl::Instant()->playerCrt; }
    static Transform& Ball() { return Player().GetTransform(); }
    static int Score() { return MainCanvas::Main()->inGameScript->scoreInt; }
    static Vec3 Centre(Vec3 point) { return point + Vec3(0.0f, 2.5f, 0.0f); }
    // Where the corner ahead's roads go: the path, and the bonus road.
    static Vec3 PathAhead() {
        return glm::normalize(Road().listPointActive[1] - Road().listPointActive[0]);
    }
    static Vec3 BonusAhead() {
        const ArrowControl& a = Arrows();
        const Vec3 path = PathAhead();
        for (const Vec3& euler : a.listDirect) {
            const Vec3 d = QuatFromEuler(euler) * Vec3(-1.0f, 0.0f, 0.0f);
            if (!ApproxEqual(glm::round(d), path)) {
                return glm::round(d);
            }
        }
        return path;
    }

    // Taps whenever the idle arrow shows another road than `way`, until the ball stands on the
    // corner ahead (the corner test runs in the frame after that).
    void SteerToTheCorner(bool takeThePath) {
        const Vec3 corner = Centre(Road().listPointActive[0]);
        for (int i = 0; i < 60 * 5 && Ball().Position() != corner; ++i) {
            const Vec3 way = takeThePath ? PathAhead() : BonusAhead();
            if (!Arrows().currentArrow->roting && !ApproxEqual(Arrows().GetDirect(), way)) {
                game->Tap();
            }
            game->Step();
        }
        ASSERT_EQ(corner, Ball().Position());
    }
    // Frames until the ball's renderer goes off (its shatter).
    int StepUntilShattered() {
        for (int i = 1; i <= 120; ++i) {
            game->Step();
            if (!Player().Owner().Get<MeshRenderer>()->enabled) {
                return i;
            }
        }
        return -1;
    }
    static SceneObject* EffectAt(Vec3 p) {
        for (const auto& o : EngineCore::Get().AllObjects()) {
            if (o->Get<OrangeMest>() && o->GetTransform().Position() == p) {
                return o.get();
            }
        }
        return nullptr;
    }
    int Sounds(const std::string& clip) const {
        const auto& events = game->Audio().Events();
        return int(std::count_if(events.begin(), events.end(), [&](const auto& e) {
            return e.kind == RecordingAudio::EventKind::Play && e.clip == clip;
        }));
    }

    std::unique_ptr<TestGame> game;
};
} // namespace

TEST_F(RunFlowTest, EveryCornerTakenTheRightWayScoresButNotTheStart) {
    Boot(3);
    Start();
    EXPECT_EQ(0, Score());
    for (int corner = 1; corner <= 4; ++corner) {
        SteerToTheCorner(true);
        EXPECT_EQ(corner - 1, Score());
        game->Step();
        EXPECT_EQ(corner, Score());
        EXPECT_FALSE(Player().isGameover);
    }
}

TEST_F(RunFlowTest, StartTapDoesNotSwingTheFirstArrow) {
    for (uint64_t seed : {1u, 2u, 3u}) {
        Boot(seed);
        game->Audio().ClearEvents();
        game->Tap();
        game->Step();
        ASSERT_EQ(State::Ingame, MainState::GetState());
        ASSERT_NE(nullptr, Arrows().currentArrow);
        EXPECT_FALSE(Arrows().currentArrow->roting);
        EXPECT_EQ(0, Sounds("swoosh"));
    }
}

TEST_F(RunFlowTest, TurnHintShowsInRunsUntilTheFirstTurnAndIsNotShownAgain) {
    Boot(3);
    const SceneObject& hint = *MainCanvas::Main()->inGameScript->turnHint;
    EXPECT_FALSE(hint.ActiveInHierarchy());
    Start();
    EXPECT_TRUE(hint.ActiveInHierarchy());
    EXPECT_EQ(0, game->Prefs().GetInt("turnlearned"));
    game->Tap();
    game->Step();
    ASSERT_TRUE(Arrows().currentArrow->roting);
    game->Step();
    EXPECT_FALSE(hint.ActiveInHierarchy());
    EXPECT_EQ(1, game->Prefs().GetInt("turnlearned"));

    // A later launch on the same store: learned, so no hint.
    Boot(3, {{"turnlearned", 1}});
    Start();
    game->Step(30);
    EXPECT_FALSE(MainCanvas::Main()->inGameScript->turnHint->ActiveInHierarchy());
}

TEST_F(RunFlowTest, TapInTheCornerFrameCountsForThatCorner) {
    Boot(4);
    Start();
    SteerToTheCorner(false);
    ASSERT_TRUE(ApproxEqual(BonusAhead(), Arrows().GetDirect()));
    game->Tap();
    game->Step();
    EXPECT_FALSE(Player().isGameover);
    EXPECT_EQ(1, Score());
}

TEST_F(RunFlowTest, WrongTurnForwardRollsIntoTheGlassShattersAndEndsTheRun) {
    Boot(5);
    Start();
    // The first corner turns left, so its bonus road leads straight on.
    ASSERT_EQ(Vec3(0.0f, 0.0f, 1.0f), BonusAhead());
    SteerToTheCorner(false);
    const Material* trueGlass = Road().GetEndMat();
    const Vec3 corner = Ball().Position();
    game->Step();
    EXPECT_TRUE(Player().isGameover);
    EXPECT_TRUE(Arrows().isGameOver);
    EXPECT_EQ(0, Score());

    // Taps no longer turn the arrow.
    const Vec3 shown = Arrows().GetDirect();
    game->Tap();
    game->Step();
    EXPECT_EQ(shown, Arrows().GetDirect());

    const float speed = Player().speed;
    // Frames after the corner frame: the roll's steps, then the frame that finds it done.
    const int frames = 1 + StepUntilShattered();
    EXPECT_NEAR(3.4f / speed * 60.0f + 1.0f, float(frames), 1.0f);
    const Vec3 end = corner + Vec3(0.0f, 0.0f, 1.0f) * (4.0f - 0.6f);
    EXPECT_EQ(end, Ball().Position());
    EXPECT_EQ(1, Sounds("crash"));

    // Laid over the ball unrotated, in the colours of the glass of the ball's own set.
    SceneObject* effect = EffectAt(end);
    ASSERT_NE(nullptr, effect);
    EXPECT_EQ(Vec3(0.8f, 0.8f, 0.3f), effect->GetTransform().LocalScale());
    EXPECT_TRUE(
        Near({1.0f, 0.0f, 0.0f}, effect->GetTransform().TransformDirection({1.0f, 0.0f, 0.0f})));
    const Material& pieces = *effect->Get<OrangeMest>()->boomMat;
    for (const char* face : {"_TopColor", "_LeftColor", "_FrontColor"}) {
        EXPECT_EQ(trueGlass->GetColor(face), pieces.GetColor(face));
    }

    // The game-over screen takes over 0.1 s later.
    game->Step(5);
    EXPECT_EQ(State::Ingame, MainState::GetState());
    game->Step(2);
    EXPECT_EQ(State::Waiting, MainState::GetState());
    EXPECT_EQ(end, Ball().Position()) << "a lost ball never rolls again";
}

TEST_F(RunFlowTest, WrongTurnSidewaysRollsAlongXAndShattersTurned) {
    // A road that turns forward at its second corner: the bonus road there leads on toward -x.
    uint64_t seed = 1;
    for (; seed < 60; ++seed) {
        Boot(seed);
        Start();
        if (Road().listPointActive[2].x == Road().listPointActive[1].x) {
            break;
        }
    }
    ASSERT_LT(seed, 60u);
    SteerToTheCorner(true);
    game->Step();
    ASSERT_EQ(1, Score());
    ASSERT_EQ(Vec3(-1.0f, 0.0f, 0.0f), BonusAhead());
    SteerToTheCorner(false);
    const Vec3 corner = Ball().Position();
    game->Step();
    ASSERT_TRUE(Player().isGameover);
    ASSERT_GT(StepUntilShattered(), 0);
    const Vec3 end = corner + Vec3(-1.0f, 0.0f, 0.0f) * (4.0f - 0.6f);
    EXPECT_EQ(end, Ball().Position());
    SceneObject* effect = EffectAt(end);
    ASSERT_NE(nullptr, effect);
    EXPECT_TRUE(
        Near({0.0f, 0.0f, -1.0f}, effect->GetTransform().TransformDirection({1.0f, 0.0f, 0.0f})));
    EXPECT_EQ(1, Score());
}

TEST_F(RunFlowTest, TestBallIsNeverTestedNorScored) {
    Boot(6);
    Player().isTest = true;
    Start();
    for (int corner = 1; corner <= 4; ++corner) {
        SteerToTheCorner(false);
        game->Step();
    }
    EXPECT_FALSE(Player().isGameover);
    EXPECT_EQ(0, Score());
    EXPECT_EQ(State::Ingame, MainState::GetState());
}
