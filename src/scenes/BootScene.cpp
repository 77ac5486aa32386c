#include "scenes/BootScene.h"

#include "audio/MainAudio.h"
#include "effects/OnClickCanvasButton.h"
#include "effects/ScaleInOut.h"
#include "effects/UIShaker.h"
#include "effects/UISpread.h"
#include "platform/Engine.h"
#include "platform/Ui.h"
#include "scenes/Clips.h"
#include "screens/BackGroundScript.h"
#include "screens/BackKey.h"
#include "screens/DontDestroy.h"
#include "screens/FaderControl.h"
#include "screens/InGameScript.h"
#include "screens/ListenBackButton.h"
#include "screens/LostScript.h"
#include "screens/MainCanvas.h"
#include "screens/PauseScript.h"
#include "screens/ProgressBar.h"
#include "screens/ProgressBar2.h"
#include "screens/ProgressBar3.h"
#include "screens/StartGameScript.h"
#include "services/PlayGameScript.h"

#include <string>
#include <vector>

// Layout in canvas units of the 1080 x 1920 portrait reference; the bottom 150 units stay clear
// for the banner, and the centre of the home and game-over screens holds no control, so a tap
// there always reaches the game.
namespace {
const Color kSlate{0.20f, 0.24f, 0.32f, 1.0f};
const Color kMuted{0.40f, 0.45f, 0.55f, 1.0f};
const Color kCard{1.0f, 1.0f, 1.0f, 0.96f};
const Color kTrack{0.80f, 0.83f, 0.90f, 1.0f};
const Color kMint{0.58f, 0.86f, 0.76f, 1.0f};
// Mint deep enough to read on the white card.
const Color kLeaf{0.26f, 0.70f, 0.54f, 1.0f};
const Color kPeach{1.0f, 0.77f, 0.64f, 1.0f};
const Color kLavender{0.76f, 0.71f, 0.95f, 1.0f};
const Color kSky{0.60f, 0.79f, 0.97f, 1.0f};
const Color kRose{0.97f, 0.68f, 0.76f, 1.0f};
const Color kLemon{0.99f, 0.89f, 0.58f, 1.0f};
const Color kGold{0.96f, 0.70f, 0.18f, 1.0f};
const Color kCoral{0.93f, 0.42f, 0.48f, 1.0f};
const Color kViolet{0.52f, 0.42f, 0.88f, 1.0f};
// Deep night blue; the fade only drives its alpha.
const Color kFade{0.07f, 0.08f, 0.16f, 0.0f};

const Vec2 kCentre{0.5f, 0.5f};
const Vec2 kTop{0.5f, 1.0f};
const Vec2 kBottom{0.5f, 0.0f};
const Vec2 kTopLeft{0.0f, 1.0f};
const Vec2 kTopRight{1.0f, 1.0f};

SceneObject& Screen(const std::string& name, Transform& parent, int sortOrder) {
    SceneObject& o = Objects::Create(name, &parent);
    o.Add<Canvas>().sortOrder = sortOrder;
    return o;
}

SceneObject& Widget(const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 position,
                    Vec2 size) {
    SceneObject& o = Objects::Create(name, &parent.GetTransform());
    auto& rect = o.Add<RectTransform>();
    rect.anchorMin = anchor;
    rect.anchorMax = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return o;
}

SceneObject& FullScreen(const std::string& name, SceneObject& parent) {
    SceneObject& o = Objects::Create(name, &parent.GetTransform());
    auto& rect = o.Add<RectTransform>();
    rect.anchorMin = Vec2(0.0f);
    rect.anchorMax = Vec2(1.0f);
    rect.sizeDelta = Vec2(0.0f);
    return o;
}

Text& Label(SceneObject& o, const std::string& text, float fontSize, Color color, bool bold = true,
            TextAlign align = TextAlign::Center) {
    auto& label = o.Add<Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    label.bold = bold;
    label.align = align;
    return label;
}

Text& TextWidget(const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 position,
                 Vec2 size, const std::string& text, float fontSize, Color color,
                 bool bold = true) {
    return Label(Widget(name, parent, anchor, position, size), text, fontSize, color, bold);
}

// Decorations never catch the pointer.
Image& Picture(SceneObject& o, const std::string& sprite, Color color) {
    auto& image = o.Add<Image>();
    image.sprite = sprite;
    image.color = color;
    image.raycastTarget = false;
    return image;
}

// A pill-shaped bar: a plain rounded rectangle keeps round ends at any length, and a fill
// amount cuts it from the right.
Image& Pill(SceneObject& o, Color color, float height) {
    Image& image = Picture(o, "", color);
    image.cornerRadius = height * 0.5f;
    return image;
}

struct ButtonLook {
    float diameter = 150.0f;
    Color fill{1.0f};
    const char* icon = "";
};

// A round pastel button with a slate icon. The press zoom listens to the button and runs
// `target.operation` and the click sound once it has grown; the action is bound to the zoom only,
// so it runs once per click.
SceneObject& IconButton(const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 position,
                        const ButtonLook& look, Behaviour& target, const char* operation) {
    SceneObject& o = Widget(name, parent, anchor, position, Vec2(look.diameter));
    auto& disc = o.Add<Image>();
    disc.sprite = "circle";
    disc.color = look.fill;
    o.Add<UiButton>();
    o.Add<OnClickCanvasButton>().onClick.Bind(target, operation);
    Picture(Widget(name + "Icon", o, kCentre, Vec2(0.0f), Vec2(look.diameter * 0.56f)), look.icon,
            kSlate);
    return o;
}

// The icon picture that IconButton puts on its first child.
Image& IconOf(SceneObject& button) {
    return *button.GetTransform().Children().front()->Owner().Get<Image>();
}

// A label under a row of buttons whose largest is `rowDiameter` across, so the labels line up.
void Caption(SceneObject& button, const std::string& text, float rowDiameter) {
    TextWidget(button.name + "Caption", button, kCentre, Vec2(0.0f, -rowDiameter * 0.5f - 45.0f),
               Vec2(300.0f, 60.0f), text, 40.0f, kSlate);
}

// A quick pop: grows past full size, settles, then fades out.
void PopAnimation(SceneObject& o) {
    o.Add<UiAnimation>().keys = {
        {0.0f, Vec3(0.6f, 0.6f, 1.0f), 0.0f},
        {0.1f, Vec3(1.2f, 1.2f, 1.0f), 1.0f},
        {0.25f, Vec3(1.0f), 1.0f},
        {0.6f, Vec3(1.0f), 0.0f},
    };
}

// The tap prompt's breathing. Its routine is hosted on `host` (the persistent root): a routine
// on the prompt would stop for good the first time its screen is hidden, and nothing restarts it.
void Pulse(SceneObject& prompt, Behaviour& host) {
    auto& pulse = prompt.Add<ScaleInOut>();
    pulse.to = Vec3(1.08f, 1.08f, 1.0f);
    pulse.duration = 0.6f;
    host.StartRoutine(pulse.StartScaleInOut());
}

// A short tilt to each side every few seconds (z degrees, seconds of game time); restarts each
// time the widget is shown.
void Wiggle(SceneObject& o, float preDelay, float delay, float angle) {
    auto& shaker = o.Add<UIShaker>();
    shaker.preDelay = preDelay;
    shaker.duration = 0.6f;
    shaker.delay = delay;
    shaker.fromAngle = angle;
    shaker.toAngle = -angle;
}

// Grows in from `fromScale` and fades in, once, the first time the widget shows; the widget
// starts at those values so the frame before the set-up shows nothing either.
void PopIn(SceneObject& o, float fromScale) {
    auto& spread = o.Add<UISpread>();
    spread.delayStart = 0.15f;
    spread.Duration = 0.3f;
    spread.fromScale = fromScale;
    spread.fromOpacity = 0.0f;
    o.GetTransform().SetLocalScale(Vec3(fromScale, fromScale, 1.0f));
    o.Get<Graphic>()->SetAlpha(0.0f);
}

// A slow, slight swell and back for as long as the widget shows.
void Breathe(SceneObject& o) {
    auto& spread = o.Add<UISpread>();
    spread.Duration = 0.7f;
    spread.toScale = 1.06f;
    spread.repeating = true;
}

// A soft flash of the screen edges at full size.
void FlashAnimation(SceneObject& o) {
    o.Add<UiAnimation>().keys = {
        {0.0f, Vec3(1.0f), 0.0f},
        {0.08f, Vec3(1.0f), 0.85f},
        {0.45f, Vec3(1.0f), 0.0f},
    };
}

void BuildAudio(SceneObject& root) {
    auto& audio = Objects::Create("Audio", &root.GetTransform()).Add<MainAudio>();
    audio.listInputAudio = {
        {TypeAudio::SoundScore, Clips::Score()},   {TypeAudio::SoundClick, Clips::Click()},
        {TypeAudio::SoundStop, Clips::Crash()},    {TypeAudio::SoundDown, Clips::Swoosh()},
        {TypeAudio::SoundBG, Clips::Background()},
    };
}

BackGroundScript& BuildBackground(SceneObject& root) {
    return Objects::Create("BackGround", &root.GetTransform()).Add<BackGroundScript>();
}

SceneObject& EdgeFlash(const std::string& name, SceneObject& hud, Color color) {
    SceneObject& o = FullScreen(name, hud);
    Picture(o, "edge_glow", Color(color.r, color.g, color.b, 0.0f));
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
    Text& label = TextWidget(name, hud, kTop, Vec2(-330.0f, -250.0f), Vec2(260.0f, 140.0f), text,
                             110.0f, color);
    Breathe(label.Owner());
    label.Owner().SetActive(false);
    return label;
}

InGameScript& BuildHud(SceneObject& root) {
    SceneObject& hud = Screen("GameScreen", root.GetTransform(), 10);
    auto& script = hud.Add<InGameScript>();
    script.ScreenEdges = &EdgeFlash("ScreenEdges", hud, kMint);
    script.ScreenEdges2 = &EdgeFlash("ScreenEdges2", hud, kLavender);

    // The score grows from its run size at the top to full size on the game-over screen.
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

    SceneObject& track = Widget("Progress", hud, kTop, Vec2(0.0f, -420.0f), Vec2(560.0f, 34.0f));
    Pill(track, kTrack, 34.0f);
    script.mask = &Pill(FullScreen("mask", track), kMint, 34.0f);
    script.mask->SetFillAmount(0.0f);
    script.SpeedTxt = &TextWidget("SpeedTxt", hud, kTop, Vec2(0.0f, -490.0f), Vec2(400.0f, 70.0f),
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

SceneObject& Panel(const std::string& name, SceneObject& home, Vec2 position, Vec2 size,
                   const std::string& title, StartGameScript& script, const char* close) {
    SceneObject& panel = Widget(name, home, kCentre, position, size);
    // A plain rectangle with rounded corners keeps its corners round at any size.
    auto& card = panel.Add<Image>();
    card.color = kCard;
    card.cornerRadius = 56.0f;
    // Narrow enough to stay clear of the close button at the corner.
    TextWidget(name + "Title", panel, kTop, Vec2(0.0f, -110.0f), Vec2(640.0f, 120.0f), title, 80.0f,
               kSlate);
    IconButton(name + "Close", panel, kTopRight, Vec2(-90.0f, -90.0f),
               {120.0f, kRose, "icon_close"}, script, close);
    panel.SetActive(false);
    return panel;
}

template <class Bar>
void FillBar(SceneObject& panel, const std::string& name, float y, int32_t maximum) {
    SceneObject& track = Widget(name, panel, kTop, Vec2(-40.0f, y), Vec2(760.0f, 26.0f));
    Pill(track, kTrack, 26.0f);
    auto& bar = track.Add<Bar>();
    bar.maximum = maximum;
    bar.mask = &Pill(FullScreen(name + "Fill", track), kLavender, 26.0f);
    bar.mask->SetFillAmount(0.0f);
}

// Row i of the challenge panel: its goal, its reward below, room for a fill bar under that, and
// its check mark at the right.
float ChallengeRowY(int i) {
    return -270.0f - 210.0f * float(i);
}

void BuildChallengePanel(SceneObject& home, StartGameScript& script) {
    SceneObject& panel = Panel("Challenge", home, Vec2(0.0f, 40.0f), Vec2(960.0f, 1560.0f),
                               "CHALLENGES", script, "CloseChallenge");
    script.Challenge = &panel;
    struct Row {
        const char* goal;
        const char* reward;
    };
    const Row rows[] = {
        {"Reach a best score of 10", "50 coins"},
        {"Reach a best score of 50", "5000 coins"},
        {"Reach a best score of 100", "10000 coins"},
        {"Finish 10 runs", "50 coins"},
        {"Finish 100 runs", "1000 coins"},
        {"Finish 200 runs", "5000 coins"},
    };
    SceneObject** marks[] = {&script.checksymbol1, &script.checksymbol2, &script.checksymbol3,
                             &script.checksymbol4, &script.checksymbol5, &script.checksymbol6};
    for (int i = 0; i < 6; ++i) {
        const float y = ChallengeRowY(i);
        const std::string n = std::to_string(i + 1);
        Label(Widget("ChallengeRow" + n, panel, kTop, Vec2(-40.0f, y), Vec2(760.0f, 64.0f)),
              rows[i].goal, 46.0f, kSlate, true, TextAlign::Left);
        Label(Widget("ChallengeReward" + n, panel, kTop, Vec2(-40.0f, y - 56.0f),
                     Vec2(760.0f, 50.0f)),
              rows[i].reward, 38.0f, kGold, false, TextAlign::Left);
        SceneObject& mark =
            Widget("checksymbol" + n, panel, kTop, Vec2(390.0f, y - 28.0f), Vec2(90.0f));
        Picture(mark, "icon_check", kLeaf);
        PopIn(mark, 0.4f);
        mark.SetActive(false);
        *marks[i] = &mark;
    }
    FillBar<ProgressBar3>(panel, "ProgressBar3", ChallengeRowY(1) - 115.0f, 50);
    FillBar<ProgressBar>(panel, "ProgressBar", ChallengeRowY(2) - 115.0f, 100);
    FillBar<ProgressBar2>(panel, "ProgressBar2", ChallengeRowY(5) - 115.0f, 200);
}

void BuildSkinPanel(SceneObject& home, StartGameScript& script) {
    SceneObject& panel =
        Panel("Skin", home, Vec2(0.0f), Vec2(940.0f, 1300.0f), "SKINS", script, "CloseSkins");
    TextWidget("SkinSoon", panel, kCentre, Vec2(0.0f), Vec2(800.0f, 80.0f),
               "New balls are on their way", 48.0f, kMuted, false);
    script.Skin = &panel;
}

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
    BuildSkinPanel(home, script);
    BuildChallengePanel(home, script);
    return script;
}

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

PauseScript& BuildPause(SceneObject& root) {
    SceneObject& screen = Screen("PauseScreen", root.GetTransform(), 40);
    auto& script = screen.Add<PauseScript>();
    // Catches the pointer, so the HUD's controls underneath cannot be pressed while paused.
    auto& veil = FullScreen("Veil", screen).Add<Image>();
    veil.color = Color(0.96f, 0.97f, 1.0f, 0.82f);
    TextWidget("PausedTitle", screen, kCentre, Vec2(0.0f, 420.0f), Vec2(1000.0f, 200.0f), "PAUSED",
               150.0f, kSlate);
    Caption(IconButton("HomeButton", screen, kCentre, Vec2(-280.0f, 0.0f),
                       {170.0f, kSky, "icon_home"}, script, "GoHome"),
            "HOME", 230.0f);
    Caption(IconButton("ResumeButton", screen, kCentre, Vec2(0.0f), {230.0f, kMint, "icon_resume"},
                       script, "UnPause"),
            "RESUME", 230.0f);
    Caption(IconButton("RestartButton", screen, kCentre, Vec2(280.0f, 0.0f),
                       {170.0f, kPeach, "icon_restart"}, script, "Restart"),
            "RESTART", 230.0f);
    return script;
}

FaderControl& BuildFader(SceneObject& root) {
    SceneObject& screen = Screen("Fader", root.GetTransform(), 100);
    auto& fader = screen.Add<FaderControl>();
    fader.durationFade = 0.2f;
    fader.image = &Picture(FullScreen("FadeImage", screen), "", kFade);
    fader.image->enabled = false;
    return fader;
}
} // namespace

void BuildBootScene() {
    SceneObject& root = Objects::Create("UIRoot");
    auto& canvas = root.Add<MainCanvas>();
    root.Add<DontDestroy>();
    root.Add<ListenBackButton>();
    root.Add<BackKey>();
    root.Add<PlayGameScript>();
    BuildAudio(root);
    canvas.backGroundScript = &BuildBackground(root);
    canvas.inGameScript = &BuildHud(root);
    canvas.startGameScript = &BuildHome(root, canvas);
    canvas.lostScript = &BuildGameOver(root, canvas);
    canvas.AgainBut = canvas.lostScript->AgainBut;
    canvas.pauseScript = &BuildPause(root);
    canvas.faderScript = &BuildFader(root);
}
