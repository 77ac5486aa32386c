/*
 * Runs each fade as a routine of two timed halves on one image: alpha rises to 1, the callback
 * runs, then alpha falls and the image is disabled.
 */
#include "screens/FaderControl.h"

#include "platform/Time.h"

void FaderControl::Fade(Callback0 fn) {
    StartRoutine(StartFade(std::move(fn)));
}

void FaderControl::Reset() {}

void FaderControl::SetActive(bool isActive) {
    image->enabled = isActive;
}

void FaderControl::SetAlpha(Color color, float alpha) {
    image->color = Color(color.r, color.g, color.b, alpha);
}

Routine FaderControl::StartFade(Callback0 fn) {
    SetActive(true);
    float timer = 0.0f;
    const Color color = image->color;
    SetAlpha(color, 0.0f);
    while (timer <= durationFade) {
        timer += Time::UnscaledStep();
        SetAlpha(color, Lerp(0.0f, 1.0f, timer / durationFade));
        co_await NextFrame{};
    }
    // The last step can overshoot durationFade, so full cover is set exactly before the callback
    // runs.
    SetAlpha(color, 1.0f);
    // Calling an empty std::function would throw.
    if (fn) {
        fn();
    }
    timer = 0.0f;
    while (timer <= durationFade) {
        timer += Time::UnscaledStep();
        SetAlpha(color, Lerp(1.0f, 0.0f, timer / durationFade));
        co_await NextFrame{};
    }
    SetAlpha(color, 0.0f);
    SetActive(false);
}
