#include "scenes/GameOverScreen.h"

#include "scenes/IconButtons.h"
#include "scenes/UiPresets.h"
#include "screens/LostScript.h"

using namespace kit;

LostScript& BuildGameOver(SceneObject& root, Behaviour& host) {
    // Under the HUD, so that the veil softens the road behind the run's score but not the score.
    SceneObject& screen = Screen("GameOverScreen", root.GetTransform(), 5);
    auto& script = screen.Add<LostScript>();
    // Not a raycast target: a tap anywhere off the buttons tries again.
    auto& veil = FullScreen("Veil", screen).Add<Image>();
    veil.color = Color(0.96f, 0.95f, 1.0f, 0.55f);
    veil.raycastTarget = false;
    script.bestText = &TextWidget("bestText", screen, kCentre, Vec2(0.0f, 10.0f),
                                  Vec2(1000.0f, 110.0f), "Highscore - 0", 76.0f, kSlate);
    // A new best gets its own banner between the best text and the prompt.
    SceneObject& banner =
        Widget("NewBest", screen, kCentre, Vec2(0.0f, -150.0f), Vec2(560.0f, 130.0f));
    Pill(banner, kGold, 130.0f);
    TextWidget("NewBestText", banner, kCentre, Vec2(0.0f), Vec2(540.0f, 110.0f), "NEW BEST!", 76.0f,
               kSlate);
    BannerAnimation(banner);
    banner.SetActive(false);
    script.newBest = &banner;
    script.tap = &TextWidget("tap", screen, kCentre, Vec2(0.0f, -330.0f), Vec2(900.0f, 100.0f),
                             "TAP TO TRY AGAIN", 70.0f, kSlate)
                      .Owner();
    Pulse(*script.tap, host);

    // In the lower third: the centre stays free for the try-again tap.
    SceneObject& panel =
        Widget("buttonPanel", screen, kBottom, Vec2(0.0f, 380.0f), Vec2(800.0f, 240.0f));
    script.buttonPanel = &panel;
    Caption(IconButton("HomeButton", panel, kCentre, Vec2(-260.0f, 0.0f),
                       {170.0f, kSky, "icon_home"}, script, "HomeButton"),
            "HOME", 210.0f);
    SceneObject& again = IconButton("AgainBut", panel, kCentre, Vec2(0.0f),
                                    {210.0f, kMint, "icon_continue"}, script, "ShowRewardedAd");
    Caption(again, "CONTINUE", 210.0f);
    script.AgainBut = &again;
    Caption(IconButton("RateButton", panel, kCentre, Vec2(260.0f, 0.0f),
                       {170.0f, kLemon, "icon_rate"}, script, "RateClick"),
            "RATE", 210.0f);
    return script;
}
