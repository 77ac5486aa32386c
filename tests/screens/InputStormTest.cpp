// A seeded storm of taps, back keys, clicks on whatever controls are live and ad endings over
// 100,000 frames: nothing crashes or leaks (the sanitizer build checks), the live objects and
// routines stay bounded, and from any moment the home screen is a few actions away.
#include "ScreenFlowFixture.h"

#include "actors/PlayerControl.h"
#include "engine/EngineCore.h"
#include "platform/Time.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {
class InputStormTest : public ScreenFlowFixture {
protected:
    void RandomAction(std::mt19937& rng) {
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        const float pick = unit(rng);
        const std::vector<std::string> controls = game->Controls();
        if (pick < 0.40f) {
            game->Tap(unit(rng), unit(rng));
        } else if (pick < 0.52f) {
            game->Back();
        } else if (pick < 0.95f && !controls.empty()) {
            game->Click(controls[rng() % controls.size()]);
        } else {
            ScriptAction ad;
            ad.frame = EngineCore::Get().FrameCount() + 1;
            ad.kind = pick < 0.975f ? ScriptAction::Kind::AdComplete : ScriptAction::Kind::AdClose;
            game->Session().Queue(ad);
        }
    }

    // The way home a player would take from each state; returns the actions it took, or -1
    // when it did not get there.
    // Frames in a row of a run shown as going on, clock running, with the ball standing
    // still: a game nobody can play on.
    int StillFrames(int still, Vec3& last) {
        const PlayerControl* ball =
            MainObjControl::Instant() ? MainObjControl::Instant()->playerCrt : nullptr;
        if (!ball || game->State() != State::Ingame || Time::Scale() == 0.0f) {
            return 0;
        }
        const Vec3 now = ball->GetTransform().Position();
        const bool moved = glm::length(now - last) > 1e-4f;
        last = now;
        return moved ? 0 : still + 1;
    }

    int GoHome() {
        constexpr int kMaxActions = 12;
        for (int actions = 0; actions <= kMaxActions; ++actions) {
            // Let fades, the game-over intro and reloads finish first.
            game->Step(90);
            const State state = game->State();
            if (state == State::Home) {
                return actions;
            }
            if (state == State::Ingame) {
                game->Back();
            } else if (state == State::Pause) {
                game->Click("PauseScript.GoHome");
            } else if (state == State::GameOver) {
                game->Click("LostScript.HomeButton");
            } else if (game->HasControl("StartGameScript.CloseSkins")) {
                game->Click("StartGameScript.CloseSkins");
            } else if (game->HasControl("StartGameScript.CloseChallenge")) {
                game->Click("StartGameScript.CloseChallenge");
            }
        }
        return -1;
    }
};
} // namespace

TEST_F(InputStormTest, HundredThousandFramesOfRandomInputNeverStickTheGame) {
    Boot();
    const size_t objectsAtHome = EngineCore::Get().AllObjects().size();
    std::mt19937 rng(20261223);
    constexpr int kFrames = 100000;
    constexpr int kHomeCheckEvery = 5000;
    size_t maxObjects = 0;
    int maxRoutines = 0;
    int maxActionsHome = 0;
    int homeChecks = 0;
    int still = 0;
    Vec3 lastBall{};
    for (int frame = 1; frame <= kFrames; ++frame) {
        if (rng() % 8 == 0) {
            RandomAction(rng);
        }
        game->Step();
        // A lost ball stands still for a moment before the game-over screen takes over.
        still = StillFrames(still, lastBall);
        ASSERT_LT(still, 300) << "an idle ball in a run at frame " << frame;
        maxObjects = std::max(maxObjects, EngineCore::Get().AllObjects().size());
        maxRoutines = std::max(maxRoutines, EngineCore::Get().LiveRoutines());
        if (frame % kHomeCheckEvery == 0) {
            const int actions = GoHome();
            ASSERT_GE(actions, 0) << "home out of reach at frame " << frame << ", state "
                                  << int(game->State());
            maxActionsHome = std::max(maxActionsHome, actions);
            ++homeChecks;
        }
    }
    // Pools and screens are reused: a storm adds no more than a long run does.
    EXPECT_LT(maxObjects, 2 * objectsAtHome);
    EXPECT_LT(maxRoutines, 200);
    std::printf("storm: %d frames, %d home checks, at most %d actions home, objects %zu at home "
                "and at most %zu, routines at most %d\n",
                kFrames, homeChecks, maxActionsHome, objectsAtHome, maxObjects, maxRoutines);
}
