/*
 * Moves one clock, t, through the start delay and then the animation, a scaled step per frame.
 * SetUp puts the object in its starting look and fills the scale ends that Advance blends between.
 * Clearing enableAnimating stops the clock and leaves scale and opacity as they are.
 */
#include "effects/UISpread.h"

#include "platform/Time.h"

#include <algorithm>
#include <utility>

std::span<const NamedOperation> UISpread::Operations() const {
    static const NamedOperation ops[] = {HUEROLL_OPERATION(UISpread, StopAction),
                                         HUEROLL_OPERATION(UISpread, Reset)};
    return ops;
}

void UISpread::OnFirstFrame() {
    SetUp();
}

void UISpread::OnFrame() {
    if (enableAnimating) {
        Advance(Time::Step());
    }
}

void UISpread::StopAction() {
    enableAnimating = false;
}

void UISpread::Reset() {
    // Set first, as SetUp returns at once while the flag is off.
    enableAnimating = true;
    SetUp();
}

void UISpread::SetOpacity(float opacity) {
    if (image) {
        image->color.a = opacity;
    }
}

void UISpread::SetUp() {
    if (!enableAnimating) {
        return;
    }
    starting = false;
    t = 0.0f;
    image = Owner().Get<Graphic>();
    SetOpacity(fromOpacity);
    frSc = Vec3(1.0f) * fromScale;
    toSc = Vec3(1.0f) * toScale;
    GetTransform().SetLocalScale(frSc);
}

// The delay and the animation may both move in the frame the delay ends.
void UISpread::Advance(float step) {
    if (!starting) {
        t += step;
        if (t >= delayStart) {
            starting = true;
            // Time past the delay is dropped; the whole step then counts for the animation.
            t = 0.0f;
        }
    }
    if (!starting || t >= Duration) {
        return;
    }
    t += step;
    const float u = std::min(1.0f, t / Duration);
    GetTransform().SetLocalScale(frSc + (toSc - frSc) * u);
    SetOpacity(fromOpacity + (toOpacity - fromOpacity) * u);
    if (t >= Duration && repeating) {
        // Lets the next frame animate again; without repeating, t stays at or past Duration and
        // the end values hold.
        t = 0.0f;
        std::swap(frSc, toSc);
        std::swap(fromOpacity, toOpacity);
    }
}
