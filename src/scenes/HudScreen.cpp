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

// Under the coin it adds to.
SceneObject& CoinPopup(const std::string& name, SceneObject& hud, const std::string& text) {
    SceneObject& o = Widget(name, hud, kTopRight, Vec2(-110.0f, -205.0f), Vec2(200.0f, 84.0f));
    Label(o, text, 60.0f, kAmberInk);
    PopAnimation(o);
    o.SetActive(false);
    return o;
}

// At the right end of the tier bar, which it belongs to, clear of the score.
Text& TierPopup(const std::string& name, SceneObject& hud, const std::string& text, Color color) {
    Text& label = TextWidget(name, hud, kCentre, Vec2(370.0f, 545.0f), Vec2(160.0f, 100.0f), text,
                             80.0f, color);
    Breathe(label.Owner());
    label.Owner().SetActive(false);
    return label;
}

// Below the ball, on a card of its own so that it reads over the road.
SceneObject& TurnHint(SceneObject& hud) {
    SceneObject& o = Widget("TurnHint", hud, kCentre, Vec2(0.0f, -420.0f), Vec2(620.0f, 250.0f));
    Picture(o, "", kCard).cornerRadius = 60.0f;
    Picture(Widget("TurnHintHand", o, kTop, Vec2(0.0f, -75.0f), Vec2(110.0f)), "icon_tap", kSlate);
    TextWidget("TurnHintText", o, kBottom, Vec2(0.0f, 60.0f), Vec2(600.0f, 90.0f), "TAP TO TURN",
               72.0f, kSlate);
    Breathe(o);
    o.SetActive(false);
    return o;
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

    SceneObject& track = Widget("Progress", hud, kCentre, Vec2(0.0f, 545.0f), Vec2(560.0f, 34.0f));
    Pill(track, kTrack, 34.0f);
    script.mask = &Pill(FullScreen("mask", track), kMint, 34.0f);
    script.mask->SetFillAmount(0.0f);
    // The speed reads as a speed, not as one more multiplier: a caption leads it.
    TextWidget("SpeedCaption", hud, kCentre, Vec2(-95.0f, 470.0f), Vec2(200.0f, 70.0f), "SPEED",
               40.0f, kMuted)
        .align = TextAlign::Right;
    script.SpeedTxt = &TextWidget("SpeedTxt", hud, kCentre, Vec2(195.0f, 470.0f),
                                  Vec2(360.0f, 70.0f), "x1", 54.0f, kSlate);
    script.SpeedTxt->align = TextAlign::Left;

    SceneObject& coin = Widget("CoinIcon", hud, kTopRight, Vec2(-110.0f, -110.0f), Vec2(84.0f));
    Picture(coin, "icon_coin", kGold);
    Wiggle(coin, 2.0f, 5.0f, 14.0f);
    // Right-aligned, ending 20 units short of the coin.
    script.coinsTxt =
        &Label(Widget("Coins", hud, kTopRight, Vec2(-392.0f, -110.0f), Vec2(440.0f, 100.0f)), "0",
               72.0f, kSlate, true, TextAlign::Right);
    IconButton("PauseButton", hud, kTopLeft, Vec2(110.0f, -110.0f), {140.0f, kCard, "icon_pause"},
               script, "Pause");

    script.plusone = &TierPopup("plusone", hud, "+1", kCoralInk);
    script.times3 = &TierPopup("times3", hud, "x3", kVioletInk);
    script.turnHint = &TurnHint(hud);
    script.coinup1 = &CoinPopup("coinup1", hud, "+1");
    script.coinup2 = &CoinPopup("coinup2", hud, "+2");
    script.coinup3 = &CoinPopup("coinup3", hud, "+3");
    return script;
}
