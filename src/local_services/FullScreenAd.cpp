/*
 * Plays a stand-alone test ad made of UI widgets, with no real video behind it. The constructor
 * builds the layer and shows the starting state; after that Frame adds up the played time, and
 * ShowTime derives the bar, the ball, the countdown and the close control from it. The ad ends by
 * closing, by running out or through EndAd, and all three go through Finish, which reports the
 * result once.
 */
#include "local_services/FullScreenAd.h"

#include "ui/UiKit.h"

#include <cmath>

using namespace kit;

namespace {
// The ball's x on the card, measured from its middle: at half the playing time it is at 0.
constexpr float kRollFrom = -270.0f;
constexpr float kRollTo = 270.0f;
} // namespace

FullScreenAd::FullScreenAd(const Look& look, int sortOrder, std::function<void(bool)> ended)
    : look(look), ended(std::move(ended)) {
    // Build must come first, because ShowTime writes through the widget pointers that Build sets.
    Build(sortOrder);
    ShowTime();
}

void FullScreenAd::Build(int sortOrder) {
    SceneObject& o =
        Layer(look.rewarded ? "RewardedVideoOverlay" : "FullScreenAdOverlay", sortOrder);
    root = Ref<Canvas>(o.Get<Canvas>());
    Paint(FullScreen("Backdrop", o), kNight, 0.0f, "", true);

    SceneObject& badge =
        Widget("Badge", o, Vec2(0.0f, 1.0f), Vec2(150.0f, -120.0f), Vec2(150.0f, 80.0f));
    Paint(badge, kLemon, 40.0f);
    Label(badge, "AD", 48.0f, kSlate);

    closeControl = &CloseControl(o, Vec2(-120.0f, -120.0f));
    // Sits on the same spot as the close control; ShowTime keeps exactly one of the two active.
    closeWait = &Widget("CloseWait", o, Vec2(1.0f), Vec2(-120.0f, -120.0f), Vec2(130.0f));
    Paint(*closeWait, Color(1.0f, 1.0f, 1.0f, 0.18f), 0.0f, "circle");
    waitText = &Label(Widget("Seconds", *closeWait, Vec2(0.5f), Vec2(0.0f), Vec2(130.0f)), "",
                      56.0f, kWhite);

    // The "video": a pastel card where a ball rolls along a road while the ad plays.
    SceneObject& screen = Widget("Video", o, Vec2(0.5f), Vec2(0.0f, 140.0f), Vec2(920.0f, 1040.0f));
    Paint(screen, look.rewarded ? kMint : kLavender, 70.0f);
    Paint(Widget("Road", screen, Vec2(0.5f), Vec2(0.0f, -20.0f), Vec2(720.0f, 44.0f)), kWhite,
          22.0f);
    SceneObject& ball = Widget("Ball", screen, Vec2(0.5f), Vec2(kRollFrom, 92.0f), Vec2(180.0f));
    Paint(ball, kPeach, 0.0f, "circle");
    rollingBall = ball.Get<RectTransform>();
    Label(Widget("Sponsor", screen, Vec2(0.5f, 0.0f), Vec2(0.0f, 190.0f), Vec2(860.0f, 90.0f)),
          "Sponsored", 76.0f, kSlate);
    Label(Widget("Line", screen, Vec2(0.5f, 0.0f), Vec2(0.0f, 100.0f), Vec2(860.0f, 70.0f)),
          "a local test ad", 42.0f, kSlate, false);

    Label(Widget("Headline", o, Vec2(0.5f, 0.0f), Vec2(0.0f, 450.0f), Vec2(1000.0f, 80.0f)),
          look.headline, 50.0f, kWhite);
    SceneObject& track =
        Widget("Track", o, Vec2(0.5f, 0.0f), Vec2(0.0f, 340.0f), Vec2(900.0f, 36.0f));
    Paint(track, Color(1.0f, 1.0f, 1.0f, 0.18f), 18.0f);
    SceneObject& bar = FullScreen("Progress", track);
    progress = &Paint(bar, look.rewarded ? kGold : kSky, 18.0f);
    countdown =
        &Label(Widget("Countdown", o, Vec2(0.5f, 0.0f), Vec2(0.0f, 250.0f), Vec2(1000.0f, 70.0f)),
               "", 46.0f, kPaper, false);
    if (!look.note.empty()) {
        Label(Widget("Note", o, Vec2(0.5f, 0.0f), Vec2(0.0f, 170.0f), Vec2(1000.0f, 60.0f)),
              look.note, 38.0f, Color(1.0f, 1.0f, 1.0f, 0.6f), false);
    }
}

// Texts change once a second, not every frame.
void FullScreenAd::ShowTime() {
    const float left = std::max(0.0f, look.seconds - played);
    const float fraction = std::min(1.0f, played / look.seconds);
    progress->SetFillAmount(fraction);
    rollingBall->anchoredPosition.x = kRollFrom + (kRollTo - kRollFrom) * fraction;
    const bool closable = played >= look.closableAfter;
    closeControl->SetActive(closable);
    closeWait->SetActive(!closable);
    // The small offset absorbs rounding error in the summed steps: 3.00001 seconds left shows 3
    // rather than 4, while 2.3 still rounds up to 3.
    const int seconds = int(std::ceil(left - 1e-4f));
    // shownSeconds starts at -1, which no countdown value equals, so the first call always fills
    // in the texts.
    if (seconds == shownSeconds) {
        return;
    }
    shownSeconds = seconds;
    const std::string unit = seconds == 1 ? " second" : " seconds";
    countdown->text =
        (look.rewarded ? "Reward in " : "Ad ends in ") + std::to_string(seconds) + unit;
    // Counts to the moment of closing, not to the end: with closableAfter 3 and nothing played it
    // reads 3. The floor of 1 keeps zero and negative numbers out once that moment has passed.
    waitText->text =
        std::to_string(std::max(1, int(std::ceil(look.closableAfter - played - 1e-4f))));
}

bool FullScreenAd::Frame(const OverlayInput& input, float unscaledStep) {
    if (finished) {
        return false;
    }
    // Taken before this frame's step is added, so it agrees with the control that the last
    // ShowTime left on screen.
    const bool closable = played >= look.closableAfter;
    if (input.pointerPressed) {
        // Remembers where the press began: a press elsewhere that slides onto the control and is
        // released there does not close the ad.
        closePressed = Hit(*closeControl, input.pointerPosition, input.screenSize);
    }
    const bool clicked = input.pointerReleased && closePressed &&
                         Hit(*closeControl, input.pointerPosition, input.screenSize);
    if (input.pointerReleased) {
        closePressed = false;
    }
    // Closing is checked before time is added, so a close in what would be the last frame still
    // reports the ad as not watched.
    if (closable && (clicked || input.backPressed)) {
        Finish(false);
        return false;
    }
    played += unscaledStep;
    if (played >= look.seconds) {
        Finish(true);
        return false;
    }
    ShowTime();
    return true;
}

bool FullScreenAd::EndAd(bool watched) {
    Finish(watched);
    return true;
}

void FullScreenAd::Finish(bool watched) {
    if (finished) {
        return;
    }
    // Set before the callback, so a call back into EndAd or Frame from there cannot report a
    // second time.
    finished = true;
    if (ended) {
        ended(watched);
    }
}
