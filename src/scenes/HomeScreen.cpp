#include "scenes/HomeScreen.h"

#include "effects/OnClickCanvasButton.h"
#include "scenes/ChallengePanel.h"
#include "scenes/SkinPanel.h"
#include "scenes/UiKit.h"
#include "scenes/UiPresets.h"
#include "screens/StartGameScript.h"
#include "services/AdPayment.h"

using namespace kit;

namespace {
void BuildButtonPanel(SceneObject& home, StartGameScript& script) {
    SceneObject& panel =
        Widget("ButtonPanel", home, kBottom, Vec2(0.0f, 375.0f), Vec2(900.0f, 400.0f));
    script.ButtonPanel = &panel;
    struct Entry {
        const char* name;
        ButtonLook look;
        const char* operation;
    };
    const Entry entries[] = {
        {"SkinsButton", {150.0f, kPeach, "icon_skins"}, "DisplayText"},
        {"ChallengesButton", {150.0f, kLemon, "icon_challenges"}, "showChallenges"},
        {"LeaderboardButton", {150.0f, kSky, "icon_leaderboard"}, "MoreClick"},
        {"Helps", {150.0f, kLavender, "icon_help"}, "Help"},
        {"SoundButton", {150.0f, kMint, "icon_sound_on"}, "Sound"},
        {"RateButton", {150.0f, kRose, "icon_rate"}, "RateClick"},
        {"SocialButton", {150.0f, kSky, "icon_social"}, "FbClick"},
        {"PrivacyButton", {150.0f, kPeach, "icon_privacy"}, "PrivacyPolicy"},
    };
    for (int i = 0; i < 8; ++i) {
        const Vec2 at{-300.0f + 200.0f * float(i % 4), i < 4 ? 95.0f : -95.0f};
        SceneObject& button = IconButton(entries[i].name, panel, kCentre, at, entries[i].look,
                                         script, entries[i].operation);
        if (i == 3) {
            script.Helps = &button;
        }
        if (i == 4) {
            script.soundImage = &IconOf(button);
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
    script.helpText = &TextWidget("helpText", home, kTop, Vec2(0.0f, -850.0f), Vec2(940.0f, 220.0f),
                                  "", 46.0f, kSlate, false);

    SceneObject& pfeil = Widget("Pfeil", home, kBottom, Vec2(0.0f, 830.0f), Vec2(120.0f));
    Picture(pfeil, "icon_tap", kSlate);
    Wiggle(pfeil, 0.5f, 1.8f, 12.0f);
    script.Pfeil = &pfeil;
    script.Tap = &TextWidget("Tap", home, kBottom, Vec2(0.0f, 720.0f), Vec2(900.0f, 110.0f),
                             "TAP TO PLAY", 84.0f, kSlate)
                      .Owner();
    Pulse(*script.Tap, host);
    script.ChallengeText =
        &TextWidget("ChallengeText", home, kBottom, Vec2(0.0f, 610.0f), Vec2(960.0f, 70.0f),
                    "Complete challenges to earn coins", 42.0f, kMuted, false)
             .Owner();
    BuildButtonPanel(home, script);
    BuildCoinVideo(home);
    BuildSkinPanel(home, script);
    BuildChallengePanel(home, script);
    return script;
}
