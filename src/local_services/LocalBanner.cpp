/*
 * Waits for the banner's fill, then draws the banner once on a canvas of its own. Load starts the
 * fill, and Advance moves it on and builds the view. Whether the banner is shown is read from the
 * canvas reference, with no flag to keep in step.
 */
#include "local_services/LocalBanner.h"

#include "ui/UiKit.h"

using namespace kit;

LocalBanner::LocalBanner(AdSize size, const bool& fills) : size(size), fills(fills) {}

// Destroying the canvas's owner takes the widgets along; there is nothing to do if the canvas has
// already gone.
LocalBanner::~LocalBanner() {
    if (Canvas* canvas = view.Get()) {
        Objects::Destroy(canvas->Owner());
    }
}

void LocalBanner::Load(const AdRequest&) {
    fill.Request();
}

// The banner shows once filled and stays (the game never hides it).
void LocalBanner::Advance(float unscaledStep) {
    fill.Advance(unscaledStep, fills);
    // Nothing here uses up the fill, so a canvas that has gone is built anew at a later call.
    if (fill.Loaded() && !Shown()) {
        Build();
    }
}

void LocalBanner::Build() {
    SceneObject& o = Layer("BannerAd", kSortOrder);
    view = Ref<Canvas>(o.Get<Canvas>());
    // A size of 320 by 50 points gives 960 by 150 units; the strip then sits 75 units up, half its
    // height.
    const Vec2 units = Vec2(float(size.width), float(size.height)) * kUnitsPerPoint;
    // On a phone a tap on the banner goes to the ad, never to the game.
    SceneObject& strip = Widget("Banner", o, Vec2(0.5f, 0.0f), Vec2(0.0f, units.y * 0.5f), units);
    Paint(strip, kWhite, 24.0f, "", true);
    SceneObject& badge =
        Widget("Badge", strip, Vec2(0.0f, 0.5f), Vec2(80.0f, 0.0f), Vec2(100.0f, 60.0f));
    Paint(badge, kLemon, 30.0f);
    Label(badge, "AD", 36.0f, kSlate);
    SceneObject& ball = Widget("Ball", strip, Vec2(0.0f, 0.5f), Vec2(200.0f, 0.0f), Vec2(90.0f));
    Paint(ball, kPeach, 0.0f, "circle");
    Paint(Widget("Mark", ball, Vec2(0.5f), Vec2(0.0f), Vec2(52.0f)), kSlate, 0.0f, "icon_rate");
    Label(Widget("Line", strip, Vec2(0.5f), Vec2(90.0f, 18.0f), Vec2(620.0f, 56.0f)), "Sponsored",
          44.0f, kSlate, true, TextAlign::Left);
    Label(Widget("Small", strip, Vec2(0.5f), Vec2(90.0f, -32.0f), Vec2(620.0f, 44.0f)),
          "a local test banner", 32.0f, kMuted, false, TextAlign::Left);
}
