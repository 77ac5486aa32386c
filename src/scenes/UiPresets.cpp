#include "scenes/UiPresets.h"

#include "effects/ScaleInOut.h"
#include "effects/UIShaker.h"
#include "effects/UISpread.h"
#include "platform/Ui.h"

namespace kit {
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

// A short message: pops up from nothing, holds for a second, shrinks away; hidden until played.
// Scale carries the widget's children with it. On unscaled time, so it plays whatever the time
// scale.
void Toast(SceneObject& o) {
    auto& animation = o.Add<UiAnimation>();
    animation.keys = {
        {0.0f, Vec3(0.0f, 0.0f, 1.0f), 1.0f},
        {0.15f, Vec3(1.12f, 1.12f, 1.0f), 1.0f},
        {0.3f, Vec3(1.0f), 1.0f},
        {1.2f, Vec3(1.0f), 1.0f},
        {1.45f, Vec3(0.0f, 0.0f, 1.0f), 1.0f},
    };
    animation.unscaledTime = true;
    o.GetTransform().SetLocalScale(Vec3(0.0f, 0.0f, 1.0f));
}

// A soft flash of the screen edges at full size.
void FlashAnimation(SceneObject& o) {
    o.Add<UiAnimation>().keys = {
        {0.0f, Vec3(1.0f), 0.0f},
        {0.08f, Vec3(1.0f), 0.85f},
        {0.45f, Vec3(1.0f), 0.0f},
    };
}

// A banner's entrance: pops past full size, settles, and stays.
void BannerAnimation(SceneObject& o) {
    o.GetTransform().SetLocalScale(Vec3(0.2f, 0.2f, 1.0f));
    o.Add<UiAnimation>().keys = {
        {0.0f, Vec3(0.2f, 0.2f, 1.0f), 1.0f},
        {0.18f, Vec3(1.25f, 1.25f, 1.0f), 1.0f},
        {0.32f, Vec3(0.94f, 0.94f, 1.0f), 1.0f},
        {0.42f, Vec3(1.0f), 1.0f},
    };
}

// A short note: pops up, holds long enough to be read, and fades.
void NoteAnimation(SceneObject& o) {
    o.Add<UiAnimation>().keys = {
        {0.0f, Vec3(0.6f, 0.6f, 1.0f), 0.0f},
        {0.12f, Vec3(1.2f, 1.2f, 1.0f), 1.0f},
        {0.3f, Vec3(1.0f), 1.0f},
        {2.2f, Vec3(1.0f), 1.0f},
        {2.8f, Vec3(1.0f), 0.0f},
    };
}
} // namespace kit
