/*
 * Clicks from the UiButton listener and from the named operation both lead to Clicked, which
 * starts ButtonClick unless one is playing. The action fires between the two halves, not at the
 * click itself.
 */
#include "effects/OnClickCanvasButton.h"

#include "audio/MainAudio.h"
#include "audio/TypeAudio.h"
#include "platform/Time.h"

std::span<const NamedOperation> OnClickCanvasButton::Operations() const {
    static const NamedOperation ops[] = {HUEROLL_OPERATION(OnClickCanvasButton, Clicked)};
    return ops;
}

void OnClickCanvasButton::OnCreate() {
    if (UiButton* button = Owner().Get<UiButton>()) {
        // The button and this behaviour live on the same object; the token only guards the
        // order in which they go.
        button->onClick.Listen([this, life = LifeToken()] {
            if (!life.expired()) {
                Clicked();
            }
        });
    }
}

void OnClickCanvasButton::OnEnable() {
    // An animation that never finished would leave this true, and Clicked would then ignore every
    // click.
    running = false;
    GetTransform().SetLocalScale(Vec3(1.0f));
}

void OnClickCanvasButton::Clicked() {
    if (!running) {
        StartRoutine(ButtonClick());
    }
}

Routine OnClickCanvasButton::ButtonClick() {
    running = true;
    const Vec3 one(1.0f);
    float c = 0.0f;
    while (c < timeZoomOut) {
        GetTransform().SetLocalScale(one + (scaleZoom - one) * (c / timeZoomOut));
        c += Time::UnscaledStep();
        co_await NextFrame{};
    }
    // Runs at full size, about 0.05 s after the click by default; running is still true, so a
    // handler that calls Clicked starts nothing.
    onClick.Invoke();
    MainAudio::Main()->PlaySound(TypeAudio::SoundClick);
    c = 0.0f;
    while (c < timeZoomIn) {
        GetTransform().SetLocalScale(scaleZoom + (one - scaleZoom) * (c / timeZoomIn));
        c += Time::UnscaledStep();
        co_await NextFrame{};
    }
    running = false;
}
