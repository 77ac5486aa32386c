#include "scenes/HomeScreen.h"

#include "effects/OnClickCanvasButton.h"
#include "effects/TextBacking.h"
#include "scenes/ChallengePanel.h"
#include "scenes/IconButtons.h"
#include "scenes/SkinPanel.h"
#include "scenes/UiPresets.h"
#include "screens/StartGameScript.h"
#include "services/AdPayment.h"

#include <string_view>

using namespace kit;

namespace {
// Two labelled rows, so a first-time player reads what each button does.
void BuildButtonPanel(SceneObject& home, StartGameScript& script) {
    SceneObject& panel =
        Widget("ButtonPanel", home, kBottom, Vec2(0.0f, 400.0f), Vec2(960.0f, 420.0f));
    script.ButtonPanel = &panel;
    struct Entry {
        const char* name;
        const char* label;
        ButtonLook look;
        const char* operation;
    };
    const Entry entries[] = {
        {"SkinsButton", "SKINS", {140.0f, kPeach, "icon_skins"}, "DisplayText"},
        {"ChallengesButton", "GOALS", {140.0f, kLemon, "icon_challenges"}, "showChallenges"},
        {"LeaderboardButton", "RANKS", {140.0f, kSky, "icon_leaderboard"}, "MoreClick"},
        {"Helps", "HELP", {140.0f, kLavender, "icon_help"}, "Help"},
        {"ColorAssistButton", "COLOURS", {140.0f, kMint, "icon_assist_off"}, "ColorAssist"},
        {"SoundButton", "SOUND", {140.0f, kMint, "icon_sound_on"}, "Sound"},
        {"RateButton", "RATE", {140.0f, kRose, "icon_rate"}, "RateClick"},
        {"SocialButton", "SOCIAL", {140.0f, kSky, "icon_social"}, "FbClick"},
        {"PrivacyButton", "PRIVACY", {140.0f, kPeach, "icon_privacy"}, "PrivacyPolicy"},
    };
    // Five above, four below, centred.
    constexpr float spacing = 190.0f;
    for (int i = 0; i < 9; ++i) {
        const bool top = i < 5;
        const float column = top ? float(i) - 2.0f : float(i - 5) - 1.5f;
        const Vec2 at{spacing * column, top ? 110.0f : -105.0f};
        const Entry& e = entries[i];
        SceneObject& button = IconButton(e.name, panel, kCentre, at, e.look, script, e.operation);
        Caption(button, e.label, e.look.diameter, 34.0f);
        const std::string_view name = e.name;
        if (name == "Helps") {
            script.Helps = &button;
        } else if (name == "SoundButton") {
            script.soundImage = &IconOf(button);
        } else if (name == "ColorAssistButton") {
            script.colorAssistImage = &IconOf(button);
        }
    }
}

// The coin video: a lemon pill at the top right that says what it pays.
void BuildCoinVideo(SceneObject& home) {
    auto& payment = home.Add<AdPayment>();
    SceneObject& o =
        Widget("CoinVideo", home, kTopRight, Vec2(-190.0f, -110.0f), Vec2(300.0f, 120.0f));
    Pill(o, kLemon, 120.0f).raycastTarget = true;
    o.Add<UiButton>();
    o.Add<OnClickCanvasButton>().onClick.Bind(payment, "ShowRewardedAd");
    Picture(Widget("CoinVideoIcon", o, Vec2(0.0f, 0.5f), Vec2(66.0f, 0.0f), Vec2(76.0f)),
            "icon_coin", kSlate);
    TextWidget("CoinVideoText", o, kCentre, Vec2(48.0f, 0.0f), Vec2(190.0f, 90.0f), "+150", 58.0f,
               kSlate);
}

// The balance at the top left (the coin video holds the top right), with room below it for
// what a challenge pays.
void BuildWallet(SceneObject& home, StartGameScript& script) {
    SceneObject& coin = Widget("HomeCoinIcon", home, kTopLeft, Vec2(100.0f, -110.0f), Vec2(84.0f));
    Picture(coin, "icon_coin", kGold);
    script.coinsTxt =
        &Label(Widget("HomeCoins", home, kTopLeft, Vec2(382.0f, -110.0f), Vec2(440.0f, 100.0f)),
               "0", 72.0f, kSlate, true, TextAlign::Left);
    script.coinsPaid =
        &Label(Widget("CoinsPaid", home, kTopLeft, Vec2(362.0f, -200.0f), Vec2(400.0f, 80.0f)), "",
               60.0f, kLeaf, true, TextAlign::Left);
    NoteAnimation(script.coinsPaid->Owner());
    script.coinsPaid->Owner().SetActive(false);
}

// The help line on a card of its own over the title, shown only while the line is.
Text& BuildHelpCard(SceneObject& home) {
    SceneObject& card = Widget("HelpCard", home, kTop, Vec2(0.0f, -390.0f), Vec2(980.0f, 330.0f));
    Image& backing = Picture(card, "", Color(1.0f));
    backing.cornerRadius = 48.0f;
    backing.enabled = false;
    Text& line = TextWidget("helpText", card, kCentre, Vec2(0.0f), Vec2(900.0f, 280.0f), "", 50.0f,
                            kSlate, false);
    auto& show = card.Add<TextBacking>();
    show.text = &line;
    show.card = &backing;
    return line;
}
} // namespace

StartGameScript& BuildHome(SceneObject& root, Behaviour& host) {
    SceneObject& home = Screen("HomeScreen", root.GetTransform(), 20);
    auto& script = home.Add<StartGameScript>();
    script.soundOnTexture = "icon_sound_on";
    script.SoundOffTexture = "icon_sound_off";

    script.Name1 = &TextWidget("Name1", home, kTop, Vec2(0.0f, -330.0f), Vec2(1000.0f, 240.0f),
                               "HUEROLL", 180.0f, kSlate)
                        .Owner();
    script.Name2 = &TextWidget("Name2", home, kTop, Vec2(0.0f, -470.0f), Vec2(1000.0f, 80.0f),
                               "MATCH THE GLASS", 52.0f, kMuted)
                        .Owner();
    script.Bestt = &TextWidget("Bestt", home, kTop, Vec2(0.0f, -600.0f), Vec2(600.0f, 70.0f),
                               "BEST", 56.0f, kMuted)
                        .Owner();
    script.bestTxt = &TextWidget("bestTxt", home, kTop, Vec2(0.0f, -700.0f), Vec2(600.0f, 140.0f),
                                 "0", 130.0f, kSlate);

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
    script.colorAssistOnTexture = "icon_assist_on";
    script.colorAssistOffTexture = "icon_assist_off";
    BuildWallet(home, script);
    // After the title, so that the card covers it.
    script.helpText = &BuildHelpCard(home);
    BuildCoinVideo(home);
    BuildSkinPanel(home, script);
    BuildChallengePanel(home, script);
    return script;
}
