/*
 * Drives the home screen of a headless game as a player would, then compares the stored settings,
 * the widgets and the game state with the expected result. The usual path is to boot with chosen
 * stored values, click a control by its action name, step some frames and read what changed. A new
 * boot destroys the game before it, so pointers into the home screen have to be fetched again
 * afterwards. Closing a panel or switching the colours also replaces the run scene, which ends
 * pointers into the old world as well.
 */
#include "ScreenFlowFixture.h"

#include "actors/CameraController.h"
#include "actors/PlayerControl.h"
#include "audio/MainAudio.h"
#include "effects/ColorMark.h"
#include "platform/Audio.h"
#include "platform/BuildSettings.h"
#include "platform/Prefs.h"
#include "scenes/Clips.h"

#include <array>
#include <limits>
#include <string>
#include <vector>

namespace {
class StartGameScriptTest : public ScreenFlowFixture {
protected:
    // The widgets that give way to an open panel. The list is built afresh on each call because
    // the pointers belong to the currently booted game. The best score is held as a text
    // component, so its owning object is taken to match the others.
    static std::vector<SceneObject*> HomeWidgets() {
        StartGameScript& h = Home();
        return {
            &h.bestTxt->Owner(), h.ButtonPanel, h.Tap, h.Helps, h.Bestt, h.Name1, h.Name2, h.Pfeil,
            h.ChallengeText};
    }
    // Looks at each object's own switch, not at its parents, so hiding the whole home screen does
    // not change the answer. Asking for false means that each one is hidden, which is stricter
    // than "not all shown": with one of nine still visible, both questions give false.
    static bool AllShown(const std::vector<SceneObject*>& objects, bool shown) {
        for (SceneObject* o : objects) {
            if (o->ActiveSelf() != shown) {
                return false;
            }
        }
        return true;
    }
    // The first three marks belong to the best score and the last three to the number of runs
    // played, each group in rising order of threshold. The expected arrays in the payout test rely
    // on this order.
    static std::array<bool, 6> Marks() {
        StartGameScript& h = Home();
        return {h.checksymbol1->ActiveSelf(), h.checksymbol2->ActiveSelf(),
                h.checksymbol3->ActiveSelf(), h.checksymbol4->ActiveSelf(),
                h.checksymbol5->ActiveSelf(), h.checksymbol6->ActiveSelf()};
    }
};
} // namespace

TEST_F(StartGameScriptTest, SoundButtonTogglesStoresAndAppliesAtOnce) {
    Boot();
    // The toggle is checked from the "on" side, so a boot without stored settings must start
    // there; otherwise the two clicks below would be tested in the wrong order.
    ASSERT_EQ(Home().soundImage->sprite, "icon_sound_on");
    Click("StartGameScript.Sound");
    EXPECT_EQ(game->Prefs().GetInt("sound"), 0);
    EXPECT_EQ(Home().soundImage->sprite, "icon_sound_off");
    EXPECT_TRUE(MainAudio::Main()->isMute);
    // The volume is read from the audio service without a new boot, which shows that the press
    // itself mutes the game and not just the next start.
    EXPECT_FLOAT_EQ(game->Audio().MasterVolume(), 0.0f);
    Click("StartGameScript.Sound");
    EXPECT_EQ(game->Prefs().GetInt("sound"), 1);
    EXPECT_EQ(Home().soundImage->sprite, "icon_sound_on");
    EXPECT_FALSE(MainAudio::Main()->isMute);
    EXPECT_FLOAT_EQ(game->Audio().MasterVolume(), 1.0f);
}

TEST_F(StartGameScriptTest, StoredSoundSettingIsAppliedWithoutChangingIt) {
    struct Case {
        int32_t stored;
        int32_t after;
        const char* sprite;
        float master;
    };
    const Case cases[] = {{1, 1, "icon_sound_on", 1.0f},
                          {0, 0, "icon_sound_off", 0.0f},
                          // Anything but 1 counts as off and is rewritten as 0.
                          {7, 0, "icon_sound_off", 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Boot(WithPrefs({{"sound", c.stored}}));
        // No button is pressed here: the rewrite of 7 to 0 has to come from the frames that Boot
        // steps.
        EXPECT_EQ(game->Prefs().GetInt("sound"), c.after);
        EXPECT_EQ(Home().soundImage->sprite, c.sprite);
        EXPECT_FLOAT_EQ(game->Audio().MasterVolume(), c.master);
    }
}

TEST_F(StartGameScriptTest, HelpTogglesTheHelpLineOnItsOwnCard) {
    Boot();
    // The card behind the line is the help text's parent.
    const Image& card = *Home().helpText->GetTransform().Parent()->Owner().Get<Image>();
    EXPECT_EQ(Home().helpText->text, "");
    EXPECT_FALSE(card.enabled);
    Click("StartGameScript.Help");
    EXPECT_EQ(Home().helpText->text,
              "Tap to change the Road and match the color of the ball to the color of the glass. "
              "Have Fun! COLOURS adds marks to the glass and the ball for colour-blind play.");
    EXPECT_TRUE(card.enabled);
    EXPECT_FALSE(card.raycastTarget) << "a tap on the card still reaches the game";
    // The card stands where the challenge line would show under its edge.
    EXPECT_FALSE(Home().ChallengeText->ActiveSelf());
    Click("StartGameScript.Help");
    EXPECT_EQ(Home().helpText->text, "");
    EXPECT_FALSE(card.enabled);
    EXPECT_TRUE(Home().ChallengeText->ActiveSelf());
    // Help stays in the Home state, unlike the panels, which move the game to Waiting and need a
    // reload to return.
    EXPECT_EQ(game->State(), State::Home);
}

// Off by default under its own key; a press stores the change at once, shows it on the button,
// and rebuilds the run scene in the chosen colours behind a fade, back on the home screen.
TEST_F(StartGameScriptTest, ColourAssistSwitchStoresAndRebuildsTheRunInItsColours) {
    Boot();
    EXPECT_EQ(game->Prefs().GetInt("colorassist"), 0);
    EXPECT_EQ(Home().colorAssistImage->sprite, "icon_assist_off");
    EXPECT_EQ(Home().colorAssistState->text, "OFF");
    // Kept by value before the first switch, because the player it is read from is destroyed by
    // the rebuild. Both passes of the loop compare against it: different with the assist on, equal
    // again with it off.
    const Color standard = MainObjControl::Instant()->playerCrt->c1;
    EXPECT_EQ(MainObjControl::Instant()->playerCrt->Owner().Get<ColorMark>(), nullptr);

    // The order matters: the setting starts at 0, so the first press gives 1 and the second
    // returns to 0.
    for (int32_t expected : {1, 0}) {
        SCOPED_TRACE(expected);
        // A Ref turns false once its object is destroyed, so it can tell later whether the scene
        // was really rebuilt. A plain pointer could not be asked.
        const Ref<MainObjControl> oldWorld(MainObjControl::Instant());
        Click("StartGameScript.ColorAssist");
        EXPECT_EQ(game->Prefs().GetInt("colorassist"), expected);
        EXPECT_EQ(Home().colorAssistImage->sprite,
                  expected == 1 ? "icon_assist_on" : "icon_assist_off");
        EXPECT_EQ(Home().colorAssistState->text, expected == 1 ? "ON" : "OFF");
        EXPECT_EQ(game->State(), State::Waiting);
        EXPECT_TRUE(Fading());
        // A second press while the change is on its way does nothing.
        Home().ColorAssist();
        EXPECT_EQ(game->Prefs().GetInt("colorassist"), expected);
        ASSERT_TRUE(StepUntilState(State::Home, 30));
        EXPECT_FALSE(oldWorld);
        EXPECT_TRUE(Shown(Home()));
        // Fetched only after the reload, since the new world has a new player.
        const PlayerControl& player = *MainObjControl::Instant()->playerCrt;
        EXPECT_EQ(player.c1 != standard, expected == 1);
        EXPECT_EQ(player.Owner().Get<ColorMark>() != nullptr, expected == 1);
    }

    // A stored setting is shown and used from the first frame.
    Boot(WithPrefs({{"colorassist", 1}}));
    EXPECT_EQ(Home().colorAssistImage->sprite, "icon_assist_on");
    EXPECT_NE(MainObjControl::Instant()->playerCrt->Owner().Get<ColorMark>(), nullptr);
}

// The balance shows on the home screen; what challenges pay in one frame flashes as one "+N".
TEST_F(StartGameScriptTest, HomeShowsTheBalanceAndWhatChallengesPaid) {
    struct Case {
        std::vector<std::pair<std::string, int32_t>> stored;
        const char* balance;
        const char* paid;
    };
    // Second row: a best of 10 earns 50, so 7 becomes 57 and "+50" flashes. Third row: a best of
    // 100 meets three thresholds at once, 50 + 5000 + 10000, shown as a single "+15050". In the
    // last row reward1 is already set, so the 3 coins stay and nothing flashes.
    const Case cases[] = {
        {{{"coins", 7}}, "7", nullptr},
        {{{"coins", 7}, {"best", 10}}, "57", "+50"},
        {{{"best", 100}}, "15050", "+15050"},
        {{{"best", 10}, {"reward1", 1}, {"coins", 3}}, "3", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.stored));
        Boot(WithPrefs(c.stored));
        game->Step(2);
        EXPECT_EQ(Home().coinsTxt->text, c.balance);
        EXPECT_EQ(Home().coinsPaid->Owner().ActiveSelf(), c.paid != nullptr);
        if (c.paid != nullptr) {
            EXPECT_EQ(Home().coinsPaid->text, c.paid);
        }
    }
}

TEST_F(StartGameScriptTest, TapOutsideControlsStartsARunAndAControlPressDoesNot) {
    Boot();
    Click("StartGameScript.RateClick");
    EXPECT_TRUE(game->Logged("open url: " + Build().urlStore));
    Click("StartGameScript.PrivacyPolicy");
    EXPECT_TRUE(game->Logged("Pressed"));
    EXPECT_EQ(game->State(), State::Home);
    EXPECT_TRUE(Shown(Home()));

    // Drops what was recorded so far, so that the first event below belongs to the tap that starts
    // the run.
    game->Audio().ClearEvents();
    game->Tap();
    game->Step();
    EXPECT_EQ(game->State(), State::Ingame);
    EXPECT_FALSE(Shown(Home()));
    EXPECT_TRUE(Shown(Hud()));
    EXPECT_TRUE(MainObjControl::Instant()->camCrt->allow);
    // An assertion that ends the test, because front() on an empty list is undefined.
    ASSERT_FALSE(game->Audio().Events().empty());
    EXPECT_EQ(game->Audio().Events().front().kind, RecordingAudio::EventKind::Play);
    EXPECT_EQ(game->Audio().Events().front().clip, Clips::Click()->name);
}

TEST_F(StartGameScriptTest, RunStartReReadsTheCoinsPaidOnTheHomeScreen) {
    Boot(WithPrefs({{"best", 10}, {"coins", 5}}));
    game->Tap();
    game->Step();
    ASSERT_EQ(game->State(), State::Ingame);
    // The best of 10 pays 50 on top of the stored 5 while the home screen is up. A run still using
    // the balance from before that payout would show 5 here.
    EXPECT_EQ(Hud().coinsint, 55);
}

TEST_F(StartGameScriptTest, PanelsHideTheHomeWidgetsBlockTapsAndCloseThroughAReload) {
    struct Case {
        const char* open;
        const char* close;
        // A pointer to member, because each case boots a new game with its own home screen; it is
        // applied to the current one after Boot.
        SceneObject* StartGameScript::*panel;
    };
    const Case cases[] = {
        {"StartGameScript.DisplayText", "StartGameScript.CloseSkins", &StartGameScript::Skin},
        {"StartGameScript.showChallenges", "StartGameScript.CloseChallenge",
         &StartGameScript::Challenge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open);
        Boot();
        SceneObject* panel = Home().*c.panel;
        ASSERT_FALSE(panel->ActiveSelf());
        Click(c.open);
        EXPECT_EQ(game->State(), State::Waiting);
        EXPECT_TRUE(panel->ActiveSelf());
        EXPECT_TRUE(AllShown(HomeWidgets(), false));
        // With a panel open a tap outside the controls must not start a run. Ten frames leave time
        // for a late start to show.
        game->Tap();
        game->Step(10);
        EXPECT_EQ(game->State(), State::Waiting);

        const Ref<MainObjControl> oldWorld(MainObjControl::Instant());
        Click(c.close);
        // The run scene is rebuilt at the start of the next frame; the fade starts 0.1 s of
        // game time after the close.
        game->Step();
        EXPECT_FALSE(oldWorld);
        EXPECT_FALSE(Fading());
        // The panel still covers the screen while the new scene is built, and gives way to the
        // widgets only when the fade has begun.
        EXPECT_TRUE(panel->ActiveSelf());
        ASSERT_TRUE(game->StepUntil([] { return Fading(); }, 10));
        EXPECT_FALSE(panel->ActiveSelf());
        EXPECT_TRUE(AllShown(HomeWidgets(), true));
        EXPECT_EQ(game->State(), State::Waiting);
        ASSERT_TRUE(StepUntilState(State::Home, 30));
        EXPECT_TRUE(Shown(Home()));
        // Shows that taps work again after the reload and that the Waiting state was really left.
        game->Tap();
        game->Step();
        EXPECT_EQ(game->State(), State::Ingame);
    }
}

TEST_F(StartGameScriptTest, ChallengesPayOnceAtTheirThresholds) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        std::vector<std::pair<std::string, int32_t>> stored;
        int32_t coins;
        std::array<bool, 6> marks;
    };
    // The amounts add up over the thresholds met. A best of 50 pays 50 + 5000 = 5050, and 200 runs
    // pay 50 for the first mark and 6000 for the other two together. The rows with 9, 49 and 99
    // sit just below a threshold. In the last row kMax - 10 plus 50 would overflow, so the balance
    // stops at kMax while the mark still shows.
    const Case cases[] = {
        {{}, 0, {}},
        {{{"best", 9}, {"played", 9}}, 0, {}},
        {{{"best", 10}, {"played", 10}}, 100, {true, false, false, true, false, false}},
        {{{"best", 49}}, 50, {true, false, false, false, false, false}},
        {{{"best", 50}}, 5050, {true, true, false, false, false, false}},
        {{{"best", 100}}, 15050, {true, true, true, false, false, false}},
        {{{"played", 99}}, 50, {false, false, false, true, false, false}},
        {{{"played", 200}}, 6050, {false, false, false, true, true, true}},
        // Paid before: the mark shows, nothing is paid again.
        {{{"best", 10}, {"reward1", 1}}, 0, {true, false, false, false, false, false}},
        // A flag other than 0 or 1 neither pays nor shows its mark.
        {{{"best", 10}, {"reward1", 2}}, 0, {}},
        {{{"best", 10}, {"coins", kMax - 10}}, kMax, {true, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.stored));
        Boot(WithPrefs(c.stored));
        // Runs on well past the first payout, so a reward paid again on later frames would show in
        // the total.
        game->Step(30);
        EXPECT_EQ(game->Prefs().GetInt("coins"), c.coins);
        EXPECT_EQ(Marks(), c.marks);
    }
    // The game of the last case is still alive here: its best of 10 has set the first reward's
    // flag and left the one for 50 untouched.
    EXPECT_EQ(game->Prefs().GetInt("reward1"), 1);
    EXPECT_EQ(game->Prefs().GetInt("reward50"), 0);
}

TEST_F(StartGameScriptTest, FirstRunToTenPaysOnTheNextHomeScreenOnly) {
    Boot();
    PlayAndDieAt(10);
    // Read from the game instead of written as a number, so the test does not depend on how many
    // coins a run to 10 brings.
    const int32_t runCoins = game->Prefs().GetInt("coins");
    ASSERT_GT(runCoins, 0);
    EXPECT_EQ(game->Prefs().GetInt("best"), 10);
    // The best is already 10, yet the flag is still 0: the end of a run records the score, and the
    // payout waits for the home screen.
    EXPECT_EQ(game->Prefs().GetInt("reward1"), 0);

    // Trying again never shows the home screen, so nothing is paid yet.
    game->Tap();
    ASSERT_TRUE(StepUntilState(State::Ingame, 60));
    EXPECT_EQ(game->Prefs().GetInt("reward1"), 0);
    EXPECT_EQ(Hud().coinsint, runCoins);

    game->Click("InGameScript.Pause");
    ASSERT_TRUE(StepUntilState(State::Pause, 30));
    game->Click("PauseScript.GoHome");
    ASSERT_TRUE(StepUntilState(State::Home, 60));
    game->Step(5);
    EXPECT_EQ(game->Prefs().GetInt("reward1"), 1);
    EXPECT_EQ(game->Prefs().GetInt("coins"), runCoins + 50);
    EXPECT_TRUE(Home().checksymbol1->ActiveSelf());
    EXPECT_EQ(Home().bestTxt->text, "10");
}

// An impatient player taps through the fade: the tap lands in the home screen's first frame,
// whose challenge check must pay before the run takes the balance.
TEST_F(StartGameScriptTest, ATapInTheHomeScreensFirstFrameStartsARunWithThatFramesPayout) {
    Boot();
    PlayAndDieAt(10);
    const int32_t runCoins = game->Prefs().GetInt("coins");
    ASSERT_GT(runCoins, 0);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        Click("LostScript.HomeButton");
        ASSERT_TRUE(StepUntilState(State::Home, 60));
        // StepUntilState returns as soon as the state is Home, so this tap is handled in the very
        // next frame, together with the challenge check.
        game->Tap();
        game->Step();
        ASSERT_EQ(game->State(), State::Ingame);
        EXPECT_EQ(game->Prefs().GetInt("reward1"), 1);
        // The run has already been started by the tap above; the bot only has to steer it to its
        // end.
        PlayAndDieAt(10);
    }
    // Both runs to 10 paid as the first did, and the challenge its 50 once.
    EXPECT_EQ(game->Prefs().GetInt("coins"), 3 * runCoins + 50);
}
