/*
 * Walks between the home, run, pause and game-over screens with back keys, taps and clicks, and
 * checks the state, the clock and which screens are visible after each move. Most moves go through
 * a fade, so a test gives an input, steps until the new state arrives within a frame limit, and
 * only then looks at the result. Resuming must keep the world and its ball, while going home from
 * a lost run or restarting must replace the world, which a Ref to the old MainObjControl reveals
 * by turning false.
 */
#include "ScreenFlowFixture.h"

#include "actors/PlayerControl.h"
#include "platform/App.h"
#include "platform/Audio.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/Ui.h"
#include "scenes/Clips.h"

#include <string>
#include <vector>

namespace {
class NavigationTest : public ScreenFlowFixture {};
} // namespace

TEST_F(NavigationTest, FreshStartShowsOnlyTheHomeScreenWithTheLoopPlaying) {
    Boot();
    EXPECT_EQ(game->State(), State::Home);
    EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
    EXPECT_TRUE(Shown(Home()));
    EXPECT_FALSE(Shown(Hud()));
    EXPECT_FALSE(Shown(Lost()));
    EXPECT_FALSE(Shown(PauseScreen()));
    EXPECT_FALSE(Fading());
    EXPECT_EQ(Home().bestTxt->text, "0");
    EXPECT_EQ(game->Prefs().GetInt("sound"), 1);
    EXPECT_FLOAT_EQ(game->Audio().MasterVolume(), 1.0f);
    bool loopPlaying = false;
    // Searches the whole event record, since other sounds may have been played before or after the
    // background loop.
    for (const auto& e : game->Audio().Events()) {
        loopPlaying |= e.kind == RecordingAudio::EventKind::Play &&
                       e.clip == Clips::Background()->name && e.loop;
    }
    EXPECT_TRUE(loopPlaying);
}

TEST_F(NavigationTest, BackKeyAtHomeQuits) {
    Boot();
    game->Back();
    game->Step();
    EXPECT_TRUE(App::QuitRequested());
}

TEST_F(NavigationTest, BackKeyDuringARunPausesThroughTheFadeAndIsIgnoredWhilePaused) {
    Boot();
    ASSERT_TRUE(PlayUntil([] { return Hud().scoreInt >= 1; }));
    game->Back();
    game->Step();
    // Until full cover the run goes on.
    EXPECT_EQ(game->State(), State::Ingame);
    EXPECT_TRUE(Fading());
    ASSERT_TRUE(StepUntilState(State::Pause, 30));
    EXPECT_FLOAT_EQ(Time::Scale(), 0.0f);
    EXPECT_TRUE(Shown(PauseScreen()));
    // The fade has to finish although the time scale is 0, so it cannot depend on scaled time; the
    // ball, which does, stays where it is.
    game->Step(30);
    EXPECT_FALSE(Fading());
    EXPECT_FLOAT_EQ(BallTravel(), 0.0f);

    game->Back();
    // Longer than the 30 frames allowed for the pause to arrive, so a second transition would have
    // had time to show.
    game->Step(40);
    EXPECT_EQ(game->State(), State::Pause);
    EXPECT_FALSE(App::QuitRequested());
    EXPECT_FALSE(Fading());
}

TEST_F(NavigationTest, BackKeyWithAPanelOpenDoesNothing) {
    Boot();
    // Opening the panel moves the game from Home to Waiting. That change is what keeps the back
    // key from quitting, as it does at Home.
    Click("StartGameScript.DisplayText");
    ASSERT_EQ(game->State(), State::Waiting);
    game->Back();
    game->Step(30);
    EXPECT_EQ(game->State(), State::Waiting);
    EXPECT_FALSE(App::QuitRequested());
    EXPECT_FALSE(Fading());
}

TEST_F(NavigationTest, BackKeyOnTheGameOverScreenGoesHomeThroughAReload) {
    Boot();
    PlayAndDieAt(1);
    const Ref<MainObjControl> lostWorld(MainObjControl::Instant());
    game->Back();
    ASSERT_TRUE(StepUntilState(State::Home, 60));
    // The lost world must be destroyed, not just hidden, and the next check asks for a new one in
    // its place.
    EXPECT_FALSE(lostWorld);
    ASSERT_NE(MainObjControl::Instant(), nullptr);
    EXPECT_TRUE(Shown(Home()));
    EXPECT_FALSE(Shown(Lost()));
    EXPECT_FALSE(Shown(Hud()));
    EXPECT_FALSE(App::QuitRequested());

    // Lets the fade clear before the tap. The run that follows shows that the reloaded world is
    // playable, not merely present.
    game->Step(30);
    game->Tap();
    game->Step();
    EXPECT_EQ(game->State(), State::Ingame);
    EXPECT_GT(BallTravel(), 0.5f);
}

TEST_F(NavigationTest, PauseThenResumeContinuesWhereTheRunStopped) {
    Boot();
    ASSERT_TRUE(PlayUntil([] { return Hud().scoreInt >= 1; }));
    game->Click("InGameScript.Pause");
    ASSERT_TRUE(StepUntilState(State::Pause, 30));
    game->Step(20);
    // Read while paused; the steps before it give the ball time to drift if the pause did not hold
    // it.
    const Vec3 frozen = BallPosition();
    const int32_t score = Hud().scoreInt;
    game->Click("PauseScript.UnPause");
    ASSERT_TRUE(StepUntilState(State::Ingame, 30));
    EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
    EXPECT_FALSE(Shown(PauseScreen()));
    // StepUntilState returns as soon as the run is back, before the ball has moved noticeably away
    // from where it was frozen.
    EXPECT_TRUE(ApproxEqual(BallPosition(), frozen));
    EXPECT_EQ(Hud().scoreInt, score);
    EXPECT_GT(BallTravel(), 0.5f);
}

TEST_F(NavigationTest, PauseThenHomeStoresNothingOfTheRun) {
    Boot(WithPrefs({{"coins", 30}}));
    ASSERT_TRUE(PlayUntil([] { return Hud().scoreInt >= 3; }));
    // Without coins collected in this run, the later check that the stored amount is still 30
    // would prove nothing.
    ASSERT_GT(Hud().coinsint, 30);
    game->Click("InGameScript.Pause");
    ASSERT_TRUE(StepUntilState(State::Pause, 30));
    game->Click("PauseScript.GoHome");
    ASSERT_TRUE(StepUntilState(State::Home, 60));
    EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
    EXPECT_TRUE(Shown(Home()));
    EXPECT_FALSE(Shown(PauseScreen()));
    EXPECT_FALSE(Shown(Hud()));
    EXPECT_EQ(game->Prefs().GetInt("coins"), 30);
    // The key is written at a game over, so an abandoned run must leave it absent, not stored as
    // zero.
    EXPECT_FALSE(game->Prefs().HasKey("played"));
}

TEST_F(NavigationTest, PauseThenRestartRunsANewRoadFromScoreZero) {
    Boot();
    ASSERT_TRUE(PlayUntil([] { return Hud().scoreInt >= 2; }));
    const Ref<MainObjControl> oldWorld(MainObjControl::Instant());
    game->Click("InGameScript.Pause");
    ASSERT_TRUE(StepUntilState(State::Pause, 30));
    game->Click("PauseScript.Restart");
    // Waits for the old world to go rather than for Ingame, because the state alone cannot tell a
    // restart from a resumed run.
    ASSERT_TRUE(game->StepUntil([&] { return !oldWorld; }, 60));
    game->Step(2);
    EXPECT_EQ(game->State(), State::Ingame);
    EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
    EXPECT_EQ(Hud().scoreInt, 0);
    EXPECT_FALSE(Shown(Home()));
    EXPECT_FALSE(Shown(PauseScreen()));
    EXPECT_TRUE(Shown(Hud()));
    EXPECT_GT(BallTravel(), 0.5f);
}

TEST_F(NavigationTest, ResetAdShowsTheContinueButtonAgainAndResetLeavesIt) {
    Boot();
    // Starts from a hidden button, so the two kinds of reset can be told apart: Reset leaves it
    // hidden, ResetAd brings it back.
    Canvas().AgainBut->SetActive(false);
    Canvas().Reset(false);
    EXPECT_FALSE(Canvas().AgainBut->ActiveSelf());
    EXPECT_EQ(game->State(), State::Home);
    Canvas().ResetAd(true);
    EXPECT_TRUE(Canvas().AgainBut->ActiveSelf());
    // A continuing reset passes through Home and starts the run within the call.
    EXPECT_EQ(game->State(), State::Ingame);
    EXPECT_FALSE(Shown(Home()));
    EXPECT_TRUE(Shown(Hud()));
}

TEST_F(NavigationTest, HudPauseButtonActsOnlyDuringARun) {
    Boot();
    PlayAndDieAt(0);
    // The button can still be found on the game-over screen, so it is the state, not a missing
    // control, that must make the click harmless.
    ASSERT_TRUE(game->HasControl("InGameScript.Pause"));
    game->Click("InGameScript.Pause");
    game->Step(40);
    EXPECT_EQ(game->State(), State::GameOver);
    EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
    EXPECT_FALSE(Shown(PauseScreen()));
}

// Bindings are plain "Class.Operation" strings that the compiler cannot check, so a renamed
// operation would go unnoticed until used. This collects the names and looks each one up among the
// operations of the live behaviours.
TEST_F(NavigationTest, EveryControlAndDelayedCallNamesARegisteredOperation) {
    Boot();
    // Names used by delayed calls are listed by hand, as no button carries them. A new delayed
    // call has to be added here to be covered.
    std::vector<std::string> names = {
        "StartGameScript.CloseSkinselse", "StartGameScript.CloseChallengeelse",
        "LostScript.showInterstitialAd", "LostScript.showAd", "LostScript.showRewardedAd"};
    for (const auto& o : EngineCore::Get().AllObjects()) {
        if (!o->Get<UiButton>()) {
            continue;
        }
        // The button's own bindings and those of the click a behaviour on it fires (its zoom).
        std::vector<std::string> bound = o->Get<UiButton>()->onClick.BindingNames();
        for (const auto& c : o->Components()) {
            const auto* b = dynamic_cast<const Behaviour*>(c.get());
            if (const UiEvent* click = b ? b->ClickEvent() : nullptr) {
                for (const std::string& n : click->BindingNames()) {
                    bound.push_back(n);
                }
            }
        }
        // A button bound to nothing fails here, since it would add no name to the lookup below.
        EXPECT_FALSE(bound.empty()) << o->name;
        names.insert(names.end(), bound.begin(), bound.end());
    }
    for (const std::string& name : names) {
        // Splits at the first dot: "LostScript.showAd" gives class "LostScript" and operation
        // "showAd". Both parts must match exactly, including case.
        const std::string cls = name.substr(0, name.find('.'));
        const std::string op = name.substr(name.find('.') + 1);
        bool found = false;
        for (const auto& o : EngineCore::Get().AllObjects()) {
            for (const auto& c : o->Components()) {
                const auto* b = dynamic_cast<const Behaviour*>(c.get());
                if (b && cls == b->ClassName()) {
                    for (const NamedOperation& registered : b->Operations()) {
                        found |= op == registered.name;
                    }
                }
            }
        }
        EXPECT_TRUE(found) << name;
    }
}
