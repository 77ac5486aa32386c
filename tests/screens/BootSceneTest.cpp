/*
 * Boots the game through the shared fixture and drives it as a player would: click a control by
 * its handler's name, step frames, then read the state, the played sounds, the log and the scene
 * objects. Most of it concerns the way from a press to its effect, where the button's zoom
 * animation runs first and then starts the action. The rest checks animations of the home screen
 * that must survive hiding or must not flash when shown.
 */
#include "ScreenFlowFixture.h"

#include "effects/OnClickCanvasButton.h"
#include "platform/BuildSettings.h"
#include "platform/Objects.h"
#include "platform/Time.h"
#include "platform/Ui.h"
#include "scenes/Clips.h"

#include <algorithm>
#include <functional>
#include <string>

namespace {
class BootSceneTest : public ScreenFlowFixture {
protected:
    // Counts since the last ClearEvents, which the tests call just before the click they measure.
    // Clips are compared by name, as that is what a recorded event holds.
    int ClickSounds() const {
        const auto& events = game->Audio().Events();
        return int(std::count_if(events.begin(), events.end(), [](const auto& e) {
            return e.kind == RecordingAudio::EventKind::Play && e.clip == Clips::Click()->name;
        }));
    }
    int LogCount(const std::string& line) const {
        return int(std::count(game->LogLines().begin(), game->LogLines().end(), line));
    }
};
} // namespace

TEST_F(BootSceneTest, EveryButtonActsThroughItsPressZoomOnly) {
    Boot();
    int buttons = 0;
    for (const auto& o : EngineCore::Get().AllObjects()) {
        const auto* button = o->Get<UiButton>();
        if (!button) {
            continue;
        }
        ++buttons;
        // A binding on the button itself would run the action a second time, before the zoom.
        EXPECT_TRUE(button->onClick.BindingNames().empty()) << o->name;
        const auto* zoom = o->Get<OnClickCanvasButton>();
        ASSERT_NE(zoom, nullptr) << o->name;
        EXPECT_EQ(zoom->onClick.BindingNames().size(), 1u) << o->name;
    }
    // Without this the test would pass on a scene in which the loop found no button at all.
    EXPECT_GT(buttons, 0);
}

// The script's fields are filled from the rows of the home screen's button table.
TEST_F(BootSceneTest, HomeScreenFieldsHoldTheButtonsAndIconsTheirRowsName) {
    Boot();
    const StartGameScript& home = Home();
    const auto icon = [](const char* button) {
        SceneObject* o = Objects::FindByName(std::string(button) + "Icon");
        return o ? o->Get<Image>() : nullptr;
    };
    EXPECT_EQ(home.Helps, Objects::FindByName("Helps"));
    // The lookup gives null for a missing icon, and a field left unfilled is null as well. Ruling
    // null out first keeps the next comparison from passing on two nulls.
    ASSERT_NE(icon("SoundButton"), nullptr);
    EXPECT_EQ(home.soundImage, icon("SoundButton"));
    ASSERT_NE(icon("ColorAssistButton"), nullptr);
    EXPECT_EQ(home.colorAssistImage, icon("ColorAssistButton"));
}

TEST_F(BootSceneTest, ScriptedClickRunsTheActionOnceAfterTheZoomOutWithOneClickSound) {
    struct Case {
        const char* control;
        // How many times the action has run, as far as the game shows.
        std::function<int()> runs;
    };
    const Case cases[] = {
        {"StartGameScript.RateClick", [this] { return LogCount("open url: " + Build().urlStore); }},
        // A second run would toggle the line off again.
        {"StartGameScript.Help", [] { return Home().helpText->text.empty() ? 0 : 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        // Boots again for each case, so the second one does not start from a screen the first has
        // changed.
        Boot();
        OnClickCanvasButton* zoom = ZoomOf(c.control);
        ASSERT_NE(zoom, nullptr);
        game->Audio().ClearEvents();
        game->Click(c.control);
        // Pressed, released (the zoom starts from 1), then one frame of growing.
        game->Step(3);
        EXPECT_EQ(c.runs(), 0) << "the action waits for the zoom-out";
        EXPECT_GT(zoom->GetTransform().LocalScale().x, 1.0f);
        game->Step(30);
        // Exactly one run is wanted. A second one would show as 2 in the log count, but as 0 for
        // the help text, because it toggles.
        EXPECT_EQ(c.runs(), 1);
        EXPECT_EQ(ClickSounds(), 1);
        EXPECT_FALSE(zoom->running);
        EXPECT_NEAR(zoom->GetTransform().LocalScale().x, 1.0f, 0.05f);
        EXPECT_EQ(game->State(), State::Home) << "a press on a control starts no run";
    }
}

TEST_F(BootSceneTest, PauseScreenButtonsZoomAndActWhileTimeIsFrozen) {
    Boot();
    ASSERT_TRUE(PlayUntil([] { return Hud().scoreInt >= 1; }));
    game->Click("InGameScript.Pause");
    ASSERT_TRUE(StepUntilState(State::Pause, 30));
    game->Step(30);
    ASSERT_FLOAT_EQ(Time::Scale(), 0.0f);
    // With no fade left over from pausing, the fade awaited below can only come from the UnPause
    // click.
    ASSERT_FALSE(Fading());
    game->Audio().ClearEvents();
    game->Click("PauseScript.UnPause");
    ASSERT_TRUE(game->StepUntil([] { return Fading(); }, 10)) << "the zoom ran on real time";
    // The scale is still 0 when the fade begins, so the zoom that led to it cannot have been using
    // game time.
    EXPECT_FLOAT_EQ(Time::Scale(), 0.0f);
    ASSERT_TRUE(StepUntilState(State::Ingame, 30));
    EXPECT_EQ(ClickSounds(), 1);
}

TEST_F(BootSceneTest, TapPromptKeepsPulsingAfterItWasHiddenAndShownAgain) {
    Boot();
    SceneObject& tap = *Home().Tap;
    Click("StartGameScript.showChallenges");
    // Makes sure the prompt was really hidden. Otherwise the pulse measured below would never have
    // been interrupted.
    ASSERT_FALSE(tap.ActiveInHierarchy());
    Click("StartGameScript.CloseChallenge");
    ASSERT_TRUE(StepUntilState(State::Home, 60));
    ASSERT_TRUE(tap.ActiveInHierarchy());
    // Both start outside the expected range, low above it and high below it, so the first frame
    // replaces them.
    float low = 2.0f;
    float high = 0.0f;
    // Longer than one grow-and-shrink of 0.6 s each.
    for (int i = 0; i < 90; ++i) {
        game->Step();
        low = std::min(low, tap.GetTransform().LocalScale().x);
        high = std::max(high, tap.GetTransform().LocalScale().x);
    }
    // Frames need not land on the exact ends of the pulse, so 1.01 and 1.07 are accepted for 1.0
    // and 1.08. The top has only rounding slack, as the pulse must not overshoot.
    EXPECT_LT(low, 1.01f);
    EXPECT_GT(high, 1.07f);
    EXPECT_LE(high, 1.08f + 1e-4f);
}

TEST_F(BootSceneTest, PaidChallengeMarkGrowsInWithoutAFlashWhenThePanelOpens) {
    // The reward is stored before booting, so the challenge already counts as paid when the panel
    // first opens.
    Boot(WithPrefs({{"reward1", 1}}));
    SceneObject& mark = *Home().checksymbol1;
    const auto& image = *mark.Get<Graphic>();
    game->Click("StartGameScript.showChallenges");
    // Stops on the very frame in which the mark becomes active, the one frame where a flash at
    // full alpha would show.
    ASSERT_TRUE(game->StepUntil([&] { return mark.ActiveInHierarchy(); }, 10));
    EXPECT_FLOAT_EQ(image.color.a, 0.0f) << "the frame the panel opens in";
    game->StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(image.color.a, 1.0f);
    EXPECT_FLOAT_EQ(mark.GetTransform().LocalScale().x, 1.0f);
}
