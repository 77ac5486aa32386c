/*
 * Builds the home screen from the back to the front and fills StartGameScript's fields with
 * pointers to the parts it will change later. Buttons reach their scripts by operation name, so a
 * name here has to match one the script knows. Order matters twice: objects made later cover
 * earlier ones, which puts the skin and challenge panels on top, and the button panel has to exist
 * before the prompts are handed to its rows.
 */
#include "scenes/HomeScreen.h"

#include "effects/OnClickCanvasButton.h"
#include "effects/TextBacking.h"
#include "scenes/ChallengePanel.h"
#include "scenes/IconButtons.h"
#include "scenes/SkinPanel.h"
#include "scenes/UiPresets.h"
#include "screens/StartGameScript.h"
#include "services/AdPayment.h"
#include "ui/ButtonRows.h"

using namespace kit;

namespace {
// "ON" or "OFF" on a tag at the switch's top right corner.
Text& SwitchState(SceneObject& button) {
    // Named after the button and made its child, so the tag moves with it when the rows are laid
    // out.
    SceneObject& tag =
        Widget(button.name + "State", button, kTopRight, Vec2(-5.0f, -5.0f), Vec2(100.0f, 56.0f));
    Pill(tag, kCard, 56.0f);
    return Label(tag, "OFF", 34.0f, kSlate);
}

// Labelled rows, five above and four below when held upright, centred, so a first-time player
// reads what each button does (ButtonRows places them). A row names the script's fields that hold
// the button or its icon.
void BuildButtonPanel(SceneObject& home, StartGameScript& script) {
    SceneObject& panel =
        Widget("ButtonPanel", home, kBottom, Vec2(0.0f, 400.0f), Vec2(960.0f, 420.0f));
    script.ButtonPanel = &panel;
    auto& rows = panel.Add<ButtonRows>();
    rows.lowestRow = -105.0f;
    // Five buttons across take 4 * 190 + 140 = 900 of the 960 width.
    rows.spacing = {190.0f, 215.0f};
    rows.mostInRow = 5;
    rows.width = 960.0f;
    // The last two members are pointers to members of StartGameScript: they say which field to
    // fill, and null means that the script keeps no pointer for this row.
    struct Entry {
        const char* name;
        const char* label;
        Color fill;
        const char* icon;
        const char* operation;
        SceneObject* StartGameScript::*button = nullptr;
        Image* StartGameScript::*iconImage = nullptr;
    };
    // clang-format off
    const Entry entries[] = {
        {"SkinsButton", "SKINS", kPeach, "icon_skins", "DisplayText"},
        {"ChallengesButton", "GOALS", kLemon, "icon_challenges", "showChallenges"},
        {"LeaderboardButton", "RANKS", kSky, "icon_leaderboard", "MoreClick"},
        {"Helps", "HELP", kLavender, "icon_help", "Help", &StartGameScript::Helps},
        {"ColorAssistButton", "COLOURS", kMint, "icon_assist_off", "ColorAssist",
         nullptr, &StartGameScript::colorAssistImage},
        {"SoundButton", "SOUND", kMint, "icon_sound_on", "Sound",
         nullptr, &StartGameScript::soundImage},
        {"RateButton", "RATE", kRose, "icon_rate", "RateClick"},
        {"SocialButton", "SOCIAL", kSky, "icon_social", "FbClick"},
        {"PrivacyButton", "PRIVACY", kPeach, "icon_privacy", "PrivacyPolicy"},
    };
    // clang-format on
    constexpr float diameter = 140.0f;
    for (const Entry& e : entries) {
        // All start at the panel's centre; ButtonRows gives them their places.
        SceneObject& button = IconButton(e.name, panel, kCentre, Vec2(0.0f),
                                         {diameter, e.fill, e.icon}, script, e.operation);
        Caption(button, e.label, diameter, 34.0f);
        // Only the help button is kept as an object; for sound and colour assist the script keeps
        // the icon, so that it can swap the picture.
        if (e.button) {
            script.*e.button = &button;
        }
        if (e.iconImage) {
            script.*e.iconImage = &IconOf(button);
        }
        // The row is recognised by the field it fills, not by its name, so only the colour-assist
        // button gets the ON/OFF tag.
        if (e.iconImage == &StartGameScript::colorAssistImage) {
            script.colorAssistState = &SwitchState(button);
        }
    }
}

// The coin video: a lemon pill at the top right with a play mark, saying what it pays.
void BuildCoinVideo(SceneObject& home) {
    // The payment script sits on the home object, not on the pill, and the pill's click is bound
    // to it by name.
    auto& payment = home.Add<AdPayment>();
    SceneObject& o =
        Widget("CoinVideo", home, kTopRight, Vec2(-225.0f, -110.0f), Vec2(400.0f, 136.0f));
    // The pill itself takes the tap, so its whole area works as the button.
    Pill(o, kLemon, 136.0f).raycastTarget = true;
    o.Add<UiButton>();
    o.Add<OnClickCanvasButton>().onClick.Bind(payment, "ShowRewardedAd");
    SceneObject& play =
        Widget("CoinVideoPlay", o, Vec2(0.0f, 0.5f), Vec2(68.0f, 0.0f), Vec2(104.0f));
    Picture(play, "circle", kSlate);
    Picture(Widget("CoinVideoPlayMark", play, kCentre, Vec2(6.0f, 0.0f), Vec2(52.0f)),
            "icon_resume", kCard);
    // The text is fixed here and isn't read from the payment script; a change to the amount paid
    // has to be made in both.
    TextWidget("CoinVideoText", o, kCentre, Vec2(12.0f, 0.0f), Vec2(170.0f, 90.0f), "+150", 58.0f,
               kSlate);
    Picture(Widget("CoinVideoCoin", o, Vec2(1.0f, 0.5f), Vec2(-56.0f, 0.0f), Vec2(60.0f)),
            "icon_coin", kGold);
}

// The balance at the top left (the coin video holds the top right), with room below it for
// what a challenge pays.
void BuildWallet(SceneObject& home, StartGameScript& script) {
    SceneObject& coin = Widget("HomeCoinIcon", home, kTopLeft, Vec2(100.0f, -110.0f), Vec2(84.0f));
    Picture(coin, "icon_coin", kGold);
    script.coinsTxt =
        &Label(Widget("HomeCoins", home, kTopLeft, Vec2(382.0f, -110.0f), Vec2(440.0f, 100.0f)),
               "0", 72.0f, kSlate, true, TextAlign::Left);
    // Its left edge lines up with the balance above: 362 - 200 and 382 - 220 both give 162.
    script.coinsPaid =
        &Label(Widget("CoinsPaid", home, kTopLeft, Vec2(362.0f, -200.0f), Vec2(400.0f, 80.0f)), "",
               60.0f, kLeafInk, true, TextAlign::Left);
    NoteAnimation(script.coinsPaid->Owner());
    // Hidden until there is a payment to show; the animation is added first, while the object is
    // still active.
    script.coinsPaid->Owner().SetActive(false);
}

// The help line on a card of its own between the best score and the tap prompt, clear of the
// title; shown only while the line is.
Text& BuildHelpCard(SceneObject& home) {
    SceneObject& card = Widget("HelpCard", home, kTop, Vec2(0.0f, -905.0f), Vec2(980.0f, 270.0f));
    Image& backing = Picture(card, "", Color(1.0f));
    backing.cornerRadius = 48.0f;
    // Starts off together with the empty line; TextBacking gets both, to keep the card in step
    // with the text.
    backing.enabled = false;
    Text& line = TextWidget("helpText", card, kCentre, Vec2(0.0f), Vec2(920.0f, 250.0f), "", 44.0f,
                            kSlate, false);
    auto& show = card.Add<TextBacking>();
    show.text = &line;
    show.card = &backing;
    return line;
}
} // namespace

// The host runs the tap prompt's pulse; the returned script belongs to the home object.
StartGameScript& BuildHome(SceneObject& root, Behaviour& host) {
    SceneObject& home = Screen("HomeScreen", root.GetTransform(), 20);
    auto& script = home.Add<StartGameScript>();
    // Both names are kept so that the script can switch the sound icon; the button itself is built
    // with the "on" icon.
    script.soundOnTexture = "icon_sound_on";
    script.SoundOffTexture = "icon_sound_off";

    script.Name1 = &TextWidget("Name1", home, kTop, Vec2(0.0f, -330.0f), Vec2(1000.0f, 240.0f),
                               "HUEROLL", 180.0f, kSlate)
                        .Owner();
    // Name1, Name2 and the best-score heading are kept as objects, not as texts, so the script can
    // show or hide them but has no direct hold on their wording. The best score itself is kept as
    // a text, because its number changes.
    script.Name2 = &TextWidget("Name2", home, kTop, Vec2(0.0f, -470.0f), Vec2(1000.0f, 80.0f),
                               "MATCH THE GLASS", 52.0f, kMuted)
                        .Owner();
    script.Bestt = &TextWidget("Bestt", home, kTop, Vec2(0.0f, -600.0f), Vec2(600.0f, 70.0f),
                               "BEST", 56.0f, kMuted)
                        .Owner();
    script.bestTxt = &TextWidget("bestTxt", home, kTop, Vec2(0.0f, -700.0f), Vec2(600.0f, 140.0f),
                                 "0", 130.0f, kSlate);

    // The prompts stand at 830, 720 and 635 above the bottom edge, over the button panel, whose
    // top is at 400 + 210 = 610.
    SceneObject& pfeil = Widget("Pfeil", home, kBottom, Vec2(0.0f, 830.0f), Vec2(120.0f));
    Picture(pfeil, "icon_tap", kSlate);
    Wiggle(pfeil, 0.5f, 1.8f, 12.0f);
    script.Pfeil = &pfeil;
    script.Tap = &TextWidget("Tap", home, kBottom, Vec2(0.0f, 720.0f), Vec2(900.0f, 110.0f),
                             "TAP TO PLAY", 84.0f, kSlate)
                      .Owner();
    Pulse(*script.Tap, host);
    script.ChallengeText =
        &TextWidget("ChallengeText", home, kBottom, Vec2(0.0f, 635.0f), Vec2(960.0f, 60.0f),
                    "Complete challenges to earn coins", 42.0f, kMuted, false)
             .Owner();
    BuildButtonPanel(home, script);
    // BuildButtonPanel has set ButtonPanel by now, and the three prompts exist; run earlier, this
    // loop would go through pointers not yet filled. The rows get the prompts' transforms because
    // they stand right above the buttons.
    for (SceneObject* prompt : {script.Pfeil, script.Tap, script.ChallengeText}) {
        script.ButtonPanel->Get<ButtonRows>()->above.push_back(prompt->Get<RectTransform>());
    }
    // The button was built with the "off" icon, in line with its tag's first text, "OFF".
    script.colorAssistOnTexture = "icon_assist_on";
    script.colorAssistOffTexture = "icon_assist_off";
    BuildWallet(home, script);
    // After the best score and the arrow, so that the card covers them.
    script.helpText = &BuildHelpCard(home);
    BuildCoinVideo(home);
    // The two panels come last, so that they open over everything else on this screen.
    BuildSkinPanel(home, script);
    BuildChallengePanel(home, script);
    return script;
}
