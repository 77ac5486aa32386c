/*
 * Fires two screen actions so close together that the second falls into the transition begun by
 * the first, then checks that the game can still be played. A test brings the game to a screen
 * with the bot, starts one exit, steps a few frames, confirms that the fade is on and starts the
 * other. ExpectPlayable then waits for things to settle and checks the state, the screens, the
 * time scale and the ball.
 */
#include "ScreenFlowFixture.h"

#include "actors/PlayerControl.h"
#include "platform/Time.h"

#include <functional>
#include <string>
#include <vector>

namespace {
// Two screen actions inside one fade must leave a game that still plays: a moving ball in a
// run, or a home screen whose tap starts one.
class TransitionRaceTest : public ScreenFlowFixture {
protected:
    // Waits 90 frames so that both actions have played out before anything is read. From the home
    // screen it goes on to start a run, so both outcomes end in the same checks and the game is in
    // a run afterwards. A failed ASSERT here leaves only this helper, not the test that called it.
    void ExpectPlayable(State expected) {
        game->Step(90);
        ASSERT_EQ(game->State(), expected);
        EXPECT_FALSE(Fading());
        if (expected == State::Home) {
            EXPECT_TRUE(Shown(Home()));
            game->Tap();
            game->Step();
            ASSERT_EQ(game->State(), State::Ingame);
        }
        EXPECT_TRUE(Shown(Hud()));
        EXPECT_FALSE(Shown(Lost()));
        EXPECT_FALSE(Shown(PauseScreen()));
        // A pause that took effect late would show here, or as a ball that no longer moves.
        EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
        EXPECT_GT(BallTravel(), 0.5f);
    }

    // Turns a name from the tables into a call to be made later. Anything other than "tap" and
    // "back" is taken as the action name of a control. The call steps no frames, so the caller
    // decides how far apart two actions are. The name is captured by value because the returned
    // function outlives the argument.
    std::function<void()> Action(const std::string& name) {
        if (name == "tap") {
            return [this] { game->Tap(0.5f, 0.3f); };
        }
        if (name == "back") {
            return [this] { game->Back(); };
        }
        return [this, name] { game->Click(name); };
    }
};

struct Race {
    std::string first;
    std::string second;
    // The first action wins.
    MainState::State outcome;
};
} // namespace

TEST_F(TransitionRaceTest, TwoExitsFromTheGameOverScreenWithinOneFadeLeaveTheFirstOnesOutcome) {
    const std::vector<Race> races = {
        {"tap", "tap", State::Ingame},  {"tap", "LostScript.HomeButton", State::Ingame},
        {"tap", "back", State::Ingame}, {"LostScript.HomeButton", "tap", State::Home},
        {"back", "tap", State::Home},   {"back", "LostScript.HomeButton", State::Home},
    };
    for (const Race& race : races) {
        SCOPED_TRACE(race.first + " then " + race.second);
        Boot();
        PlayAndDieAt(1);
        Action(race.first)();
        // Far enough for the first exit to have begun its fade, and short enough that the fade
        // still runs, which the next line confirms.
        game->Step(6);
        ASSERT_TRUE(Fading());
        Action(race.second)();
        ExpectPlayable(race.outcome);
    }
}

TEST_F(TransitionRaceTest, ALeaveOfThePauseScreenRefusesASecondOneDuringItsFade) {
    const std::vector<Race> races = {
        {"PauseScript.GoHome", "PauseScript.UnPause", State::Home},
        {"PauseScript.Restart", "PauseScript.UnPause", State::Ingame},
        {"PauseScript.Restart", "PauseScript.GoHome", State::Ingame},
        {"PauseScript.GoHome", "PauseScript.Restart", State::Home},
    };
    for (const Race& race : races) {
        SCOPED_TRACE(race.first + " then " + race.second);
        Boot();
        ASSERT_TRUE(PlayUntil([] { return Hud().scoreInt >= 1; }));
        game->Click("InGameScript.Pause");
        ASSERT_TRUE(StepUntilState(State::Pause, 30));
        // Gives the fade into the pause screen time to end, so that the one seen below belongs to
        // the first action.
        game->Step(30);
        Action(race.first)();
        game->Step(5);
        ASSERT_TRUE(Fading());
        Action(race.second)();
        ExpectPlayable(race.outcome);
    }
}

TEST_F(TransitionRaceTest, APauseWhoseFadeEndsAfterTheRunWasLostDoesNotTakeEffect) {
    Boot();
    AutoplayBot bot({2, 0, 1});
    // Stops in the gap between the loss of the ball and the game-over screen: the ball is marked
    // as lost while the state is still Ingame. A pause asked for in this gap finishes its fade too
    // late.
    ASSERT_TRUE(StepWithBot(bot, [] {
        const auto* ball = MainObjControl::Instant()->playerCrt;
        return ball && ball->isGameover;
    }));
    ASSERT_EQ(game->State(), State::Ingame);
    PauseScreen().PauseGame();
    ASSERT_TRUE(StepUntilState(State::GameOver, 300));
    game->Step(30);
    EXPECT_EQ(game->State(), State::GameOver);
    EXPECT_FALSE(Shown(PauseScreen()));
    EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
    EXPECT_FALSE(game->HasControl("PauseScript.GoHome"));
    game->Tap(0.5f, 0.3f);
    ExpectPlayable(State::Ingame);
}

TEST_F(TransitionRaceTest, ClosingAPanelTwiceReloadsOnceAndReachesHome) {
    Boot();
    Click("StartGameScript.DisplayText");
    ASSERT_EQ(game->State(), State::Waiting);
    const Ref<MainObjControl> world(MainObjControl::Instant());
    // Both calls come before the next frame, so the second finds the first one's reload still
    // waiting.
    Home().CloseSkins();
    Home().CloseSkins();
    game->Step();
    ASSERT_FALSE(world);
    // A second reload would replace this one too.
    const Ref<MainObjControl> rebuilt(MainObjControl::Instant());
    game->Step(60);
    EXPECT_TRUE(rebuilt);
    ExpectPlayable(State::Home);
}

// A watched continue video always continues the lost run with its score: a reward that comes
// while an exit of the game-over screen is in flight waits until that exit is over.
TEST_F(TransitionRaceTest, AContinueRewardDuringAnExitOfTheGameOverScreenPaysOnceTheExitIsOver) {
    for (const std::string exit : {"tap", "LostScript.HomeButton", "back"}) {
        SCOPED_TRACE(exit);
        Boot();
        PlayAndDieAt(2);
        Action(exit)();
        game->Step(6);
        ASSERT_TRUE(Fading());
        Lost().TryAgainWithAd();
        EXPECT_FALSE(game->Logged("reward ignored"));
        // Ingame is expected even for the two exits that lead home, because the reward continues
        // the lost run once the exit is over.
        ExpectPlayable(State::Ingame);
        // At least 2, not exactly 2: the continued run goes on during the frames stepped above and
        // may score. A new run would have started from 0.
        EXPECT_GE(Hud().scoreInt, 2);
        EXPECT_FALSE(Canvas().AgainBut->ActiveSelf());
    }

    // A tap right after the reward: the continued run keeps its score.
    Boot();
    PlayAndDieAt(2);
    Lost().TryAgainWithAd();
    game->Tap(0.5f, 0.3f);
    ExpectPlayable(State::Ingame);
    EXPECT_GE(Hud().scoreInt, 2);
}
