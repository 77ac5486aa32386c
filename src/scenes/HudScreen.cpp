#include "scenes/HudScreen.h"

#include "scenes/IconButtons.h"
#include "scenes/UiPresets.h"
#include "screens/InGameScript.h"

using namespace kit;

namespace {
SceneObject& EdgeFlash(const std::string& name, SceneObject& hud, Color color) {
    SceneObject& o = FullScreen(name, hud);
    // One width on all four edges, and no pixel drawn in the middle it leaves clear.
    Image& glow = Picture(o, "edge_glow", Color(color.r, color.g, color.b, 0.0f));
    glow.border = 200.0f;
    glow.fillCenter = false;
    FlashAnimation(o);
    o.SetActive(false);
    return o;
}

SceneObject& CoinPopup(const std::string& name, SceneObject& hud, const std::string& text) {
    SceneObject& o = Widget(name, hud, kTopRight, Vec2(-150.0f, -215.0f), Vec2(220.0f, 90.0f));
    Label(o, text, 64.0f, kGold);
    PopAnimation(o);
    o.SetActive(false);
    return o;
}

Text& TierPopup(const std::string& name, SceneObject& hud, const std::string& text, Color color) {
    Text& label = TextWidget(name, hud, kCentre, Vec2(-330.0f, 710.0f), Vec2(260.0f, 140.0f), text,
                             110.0f, color);
    Breathe(label.Owner());
    label.Owner().SetActive(false);
    return label;
}
} // namespace

InGameScript& BuildHud(SceneObject& root) {
    SceneObject& hud = Screen("GameScreen", root.GetTransform(), 10);
    auto& script = hud.Add<InGameScript>();
    script.ScreenEdges = &EdgeFlash("ScreenEdges", hud, kMint);
    script.ScreenEdges2 = &EdgeFlash("ScreenEdges2", hud, kLavender);

    // The score grows from its run size at the top to full size on the game-over screen. It, the
    // speed bar and text and the tier pop-ups keep to the centre, so that a phone taller than
    // 9:16 keeps them in their order.
    script.scoreDuration = 0.5f;
    script.from = Vec2(0.0f, 700.0f);
    // Midway between the speed text above (it stays on show at the game over, as does the bar)
    // and the best text below.
    script.to = Vec2(0.0f, 250.0f);
    script.fromScale = Vec3(0.6f, 0.6f, 1.0f);
    SceneObject& score = Widget("Score", hud, kCentre, script.from, Vec2(900.0f, 320.0f));
    score.GetTransform().SetLocalScale(script.fromScale);
    script.scoreTxt = &Label(score, "0", 300.0f, kSlate);
    script.recScore = score.Get<RectTransform>();

    SceneObject& track = Widget("Progress", hud, kCentre, Vec2(0.0f, 540.0f), Vec2(560.0f, 34.0f));
    Pill(track, kTrack, 34.0f);
    script.mask = &Pill(FullScreen("mask", track), kMint, 34.0f);
    script.mask->SetFillAmount(0.0f);
    script.SpeedTxt = &TextWidget("SpeedTxt", hud, kCentre, Vec2(0.0f, 470.0f), Vec2(400.0f, 70.0f),
                                  "x1", 54.0f, kMuted);

    SceneObject& coin = Widget("CoinIcon", hud, kTopRight, Vec2(-110.0f, -110.0f), Vec2(84.0f));
    Picture(coin, "icon_coin", kGold);
    Wiggle(coin, 2.0f, 5.0f, 14.0f);
    // Right-aligned, ending 20 units short of the coin.
    script.coinsTxt =
        &Label(Widget("Coins", hud, kTopRight, Vec2(-392.0f, -110.0f), Vec2(440.0f, 100.0f)), "0",
               72.0f, kSlate, true, TextAlign::Right);
    IconButton("PauseButton", hud, kTopLeft, Vec2(110.0f, -110.0f), {140.0f, kCard, "icon_pause"},
               script, "Pause");

    script.plusone = &TierPopup("plusone", hud, "+1", kCoral);
    script.times3 = &TierPopup("times3", hud, "x3", kViolet);
    script.coinup1 = &CoinPopup("coinup1", hud, "+1");
    script.coinup2 = &CoinPopup("coinup2", hud, "+2");
    script.coinup3 = &CoinPopup("coinup3", hud, "+3");
    return script;
}
