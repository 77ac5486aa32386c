#include "ServicesFixture.h"

#include "platform/App.h"
#include "platform/PlacementAds.h"
#include "platform/Prefs.h"
#include "services/AdPayment.h"
#include "world/ArrowControl.h"
#include "world/ArrowUnit.h"

#include <algorithm>
#include <map>
#include <string>

namespace {
class AdsFlowTest : public ServicesFixture {
protected:
    // The bot tries again (or starts) and steers into the bonus road at `score`; returns the
    // frame of the game over (the run's state turns Waiting).
    int64_t LoseARun(int score) {
        AutoplayBot bot({score, 0, 1});
        bool ran = false;
        EXPECT_TRUE(StepWithBot(bot, [&ran] {
            ran |= MainState::GetState() == State::Ingame;
            return ran && MainState::GetState() == State::Waiting;
        }));
        return EngineCore::Get().FrameCount();
    }
    std::map<std::string, int32_t> PrefsNow() {
        const auto all = game->Prefs().All();
        return {all.begin(), all.end()};
    }
    std::string Stat(const std::string& key) {
        for (const auto& line : game->Session().StatsLines()) {
            if (line.rfind(key + ": ", 0) == 0) {
                return line.substr(key.size() + 2);
            }
        }
        return "";
    }
    int Rewarded() const {
        return int(
            std::count(game->LogLines().begin(), game->LogLines().end(), "You have been rewarded"));
    }
};
} // namespace

TEST_F(AdsFlowTest, TwentyLostRunsShowTheirAdsHalfASecondAfterTheirGameOvers) {
    StartFilled();
    for (int n = 1; n <= 20; ++n) {
        SCOPED_TRACE("game over " + std::to_string(n));
        const int interstitials = services->InterstitialsShown();
        const int placements = services->PlacementsShown();
        const int64_t over = LoseARun(0);
        game->StepUntil([this] { return services->OverlayShowing(); }, 40);
        const bool interstitial = (n + 1) % 3 == 0;
        const int placed = ((n + 1) % 7 == 0 ? 1 : 0) + ((n + 2) % 20 == 0 ? 1 : 0);
        if (interstitial || placed > 0) {
            ASSERT_TRUE(services->OverlayShowing());
            // The delayed calls count game time from the game over.
            EXPECT_NEAR(double(EngineCore::Get().FrameCount() - over), 30.0, 1.0);
        } else {
            EXPECT_FALSE(services->OverlayShowing());
        }
        EXPECT_EQ(services->InterstitialsShown() - interstitials, interstitial ? 1 : 0);
        EXPECT_EQ(services->PlacementsShown() - placements, placed);
        while (services->OverlayShowing()) {
            AdComplete();
            game->Step();
        }
        ASSERT_TRUE(StepUntilState(State::GameOver));
    }
    EXPECT_EQ(Stat("banner"), "shown");
    EXPECT_EQ(Stat("interstitials_shown"), "7");
    EXPECT_EQ(Stat("placements_shown"), "4");
    EXPECT_EQ(Stat("rewarded_shown"), "0");
    EXPECT_EQ(Stat("runs"), "20");
}

TEST_F(AdsFlowTest, AnOverlayTakesTheInputAndStopsGameTimeUntilItCloses) {
    StartFilled();
    LoseARun(0);
    ASSERT_TRUE(StepUntilState(State::GameOver));
    LoseARun(0);
    ASSERT_TRUE(StepUntilOverlay(40));
    game->Step();
    const double frozen = Time::GameTime();
    // Taps and the back key in the first two seconds: the interstitial cannot be closed yet,
    // and neither reaches the game.
    for (int i = 0; i < 110; ++i) {
        if (i % 20 == 0) {
            game->Tap();
        }
        if (i % 20 == 10) {
            game->Back();
        }
        game->Step();
    }
    EXPECT_TRUE(services->OverlayShowing());
    EXPECT_EQ(Time::GameTime(), frozen);
    EXPECT_EQ(game->State(), State::Waiting);
    EXPECT_FALSE(Fading());
    game->Step(20);
    game->Back();
    game->Step();
    EXPECT_FALSE(services->OverlayShowing());
    EXPECT_FALSE(App::QuitRequested());
    game->Step(2);
    EXPECT_GT(Time::GameTime(), frozen);
    // The intro goes on where it stood; the back key did not send the game home.
    EXPECT_TRUE(StepUntilState(State::GameOver, 60));
    EXPECT_TRUE(Shown(Lost()));
    EXPECT_FALSE(Fading());
}

TEST_F(AdsFlowTest, ContinueVideoGoesOnWithTheScoreAndChangesNoSavedValue) {
    StartFilled();
    PlayAndDieAt(3);
    const auto before = PrefsNow();
    const Ref<MainObjControl> world(MainObjControl::Instant());
    Click("LostScript.ShowRewardedAd");
    ASSERT_TRUE(services->OverlayShowing());
    EXPECT_EQ(services->RewardedShown(), 1);
    AdComplete();
    // The ad ends in this frame; its reward is handled at the start of the next.
    game->Step();
    EXPECT_FALSE(services->OverlayShowing());
    EXPECT_EQ(Rewarded(), 0);
    game->Step();
    EXPECT_EQ(Rewarded(), 1);
    ASSERT_TRUE(StepUntilState(State::Ingame, 10));
    EXPECT_FALSE(world);
    EXPECT_EQ(Hud().scoreInt, 3);
    EXPECT_EQ(PrefsNow(), before);

    PlayAndDieAt(5);
    EXPECT_FALSE(game->HasControl("LostScript.ShowRewardedAd"));
    EXPECT_EQ(game->Prefs().GetInt("best"), 5);
}

TEST_F(AdsFlowTest, WithoutFillTheContinueControlOnlySaysSo) {
    StartFilled(false);
    PlayAndDieAt(0);
    Click("LostScript.ShowRewardedAd");
    EXPECT_TRUE(game->Logged("Reward ad not loaded"));
    EXPECT_FALSE(services->OverlayShowing());
    game->Step(30);
    EXPECT_EQ(game->State(), State::GameOver);
    EXPECT_TRUE(Shown(Lost()));
    EXPECT_EQ(services->RewardedShown(), 0);
    EXPECT_FALSE(services->BannerShown());
    // With no ad showing, the script's ad actions only say so.
    AdComplete();
    game->Step();
    const auto& log = game->LogLines();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
        return line.rfind("script: no full-screen ad is showing", 0) == 0;
    }));
    EXPECT_EQ(game->State(), State::GameOver);
}

TEST_F(AdsFlowTest, CoinVideoPaysOneHundredFiftyOncePerVideoWatchedToItsEnd) {
    StartFilled();
    const Ref<MainObjControl> world(MainObjControl::Instant());
    auto expected = PrefsNow();
    EXPECT_FALSE(game->Prefs().HasKey("coins"));

    Click("AdPayment.ShowRewardedAd");
    ASSERT_TRUE(services->OverlayShowing());
    AdComplete();
    game->Step(3);
    expected["coins"] = AdPayment::kReward;
    EXPECT_EQ(PrefsNow(), expected);
    EXPECT_EQ(Rewarded(), 1);
    // Not the continue video's reward: the run scene stays, the home screen too.
    EXPECT_TRUE(world);
    EXPECT_EQ(game->State(), State::Home);

    // The video is used up until some user loads the next one.
    Click("AdPayment.ShowRewardedAd");
    EXPECT_FALSE(services->OverlayShowing());

    // A game over loads one; closed before its end it pays nothing.
    PlayAndDieAt(0);
    Click("LostScript.HomeButton");
    ASSERT_TRUE(StepUntilState(State::Home, 60));
    game->StepSeconds(1.1f);
    Click("AdPayment.ShowRewardedAd");
    ASSERT_TRUE(services->OverlayShowing());
    AdClose();
    game->Step(3);
    EXPECT_EQ(game->Prefs().GetInt("coins"), AdPayment::kReward);

    // Watched to its end by itself (the back key does not reach home's handling).
    PlayAndDieAt(0);
    Click("LostScript.HomeButton");
    ASSERT_TRUE(StepUntilState(State::Home, 60));
    game->StepSeconds(1.1f);
    const int32_t coins = game->Prefs().GetInt("coins");
    Click("AdPayment.ShowRewardedAd");
    ASSERT_TRUE(services->OverlayShowing());
    ASSERT_TRUE(game->StepUntil([this] { return !services->OverlayShowing(); }, 60 * 7));
    game->Step(2);
    EXPECT_EQ(game->Prefs().GetInt("coins"), coins + AdPayment::kReward);
    EXPECT_EQ(game->State(), State::Home);
    EXPECT_EQ(services->RewardedShown(), 3);
}

// Where a tap, a control press or the back key would act, an overlay over the game takes them:
// on the home screen a tap off the controls starts a run and the back key quits; in a run any
// press swings the arrow, whatever lies under it.
TEST_F(AdsFlowTest, UnderAnOverlayTapsControlsAndTheBackKeyThatWouldActChangeNothing) {
    StartFilled();
    ASSERT_EQ(game->State(), State::Home);
    // Switches below the board's card in either arrangement of the home buttons.
    const std::vector<std::string> controls = {"StartGameScript.Sound",
                                               "StartGameScript.ColorAssist"};
    for (const auto& control : controls) {
        ASSERT_TRUE(game->HasControl(control)) << control;
    }
    // A tap on the leaderboard's card changes nothing; one off it, on a control under the board,
    // closes the board and does not press the control.
    const auto before = PrefsNow();
    for (const auto& control : controls) {
        SCOPED_TRACE(control);
        Click("StartGameScript.MoreClick");
        ASSERT_TRUE(services->OverlayShowing());
        game->Tap(0.5f, 0.45f);
        game->Step(3);
        EXPECT_TRUE(services->OverlayShowing());
        game->Click(control);
        game->Step(kClickFrames);
        EXPECT_FALSE(services->OverlayShowing());
        game->Step(30);
        EXPECT_EQ(game->State(), State::Home);
        EXPECT_TRUE(Shown(Home()));
        EXPECT_FALSE(Home().Challenge->ActiveSelf());
        EXPECT_EQ(PrefsNow(), before);
    }
    Click("StartGameScript.MoreClick");
    ASSERT_TRUE(services->OverlayShowing());
    game->Back();
    game->Step();
    EXPECT_FALSE(services->OverlayShowing());
    EXPECT_FALSE(App::QuitRequested());

    // A run, and an ad the service puts over it once the arrow has stopped turning.
    ASSERT_TRUE(PlayUntil([] { return Hud().scoreInt >= 1; }));
    game->Step(20);
    const ArrowControl& arrows = *MainObjControl::Instant()->arrowCrt;
    ASSERT_TRUE(arrows.currentArrow && !arrows.currentArrow->roting);
    const bool direction = arrows.isDirect0;
    PlacementAds().Show("video");
    ASSERT_TRUE(services->OverlayShowing());
    game->Tap(0.5f, 0.3f);
    game->Step(3);
    EXPECT_EQ(arrows.isDirect0, direction);
    EXPECT_EQ(game->State(), State::Ingame);
    AdClose();
    game->Step(2);
    ASSERT_FALSE(services->OverlayShowing());
    // The same tap now swings it.
    game->Tap(0.5f, 0.3f);
    game->Step();
    EXPECT_NE(arrows.isDirect0, direction);
}

// The player taps to try again and, inside that fade, presses continue: the video ends while
// the fade runs (ended at once) or long after the new run began under it (watched to its end).
TEST_F(AdsFlowTest, AContinueVideoWatchedFromInsideAFadeContinuesTheLostRun) {
    for (const bool atOnce : {true, false}) {
        SCOPED_TRACE(atOnce ? "ended at once" : "watched to its end");
        StartFilled();
        PlayAndDieAt(3);
        game->Tap(0.5f, 0.3f);
        game->Step(2);
        ASSERT_TRUE(Fading());
        Click("LostScript.ShowRewardedAd");
        ASSERT_TRUE(services->OverlayShowing());
        if (atOnce) {
            AdComplete();
        }
        ASSERT_TRUE(game->StepUntil([this] { return !services->OverlayShowing(); }, 60 * 7));
        game->Step(2);
        EXPECT_EQ(Rewarded(), 1);
        game->Step(90);
        EXPECT_EQ(game->State(), State::Ingame);
        EXPECT_GE(Hud().scoreInt, 3);
        EXPECT_FALSE(game->HasControl("LostScript.ShowRewardedAd"));
        EXPECT_FALSE(Fading());
        EXPECT_GT(BallTravel(), 0.5f);
    }
}
