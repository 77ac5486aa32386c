/*
 * Pointer events start the hover zooms, while the click is found by polling for a release in
 * OnFrame. Each start first stops the zoom in progress, so only one writes the scale, and while
 * the click animation runs the hover events change only onPos.
 */
#include "effects/OnClickButton.h"

#include "platform/Input.h"
#include "platform/Rendering.h"
#include "platform/Time.h"

void OnClickButton::OnCreate() {
    if (!Owner().Get<BoxCollider>()) {
        Owner().Add<BoxCollider>();
    }
}

void OnClickButton::OnFirstFrame() {
    fromScale = GetTransform().LocalScale();
    toScale = fromScale * scaleZoom;
    distanceScale = toScale.x - fromScale.x;
}

void OnClickButton::OnFrame() {
    if (Input::PointerReleased() && onPos && !running) {
        // Cleared so that the next click needs a new enter or press over the button.
        onPos = false;
        ClickedButton();
        StopAllRoutines();
        StartRoutine(ButtonClickEnd());
    }
}

void OnClickButton::OnPointerEnter() {
    onPos = true;
    if (!running) {
        StopAllRoutines();
        StartRoutine(ButtonClickZoomOut());
    }
}

void OnClickButton::OnPointerDown() {
    onPos = true;
}

void OnClickButton::OnPointerExit() {
    onPos = false;
    if (!running) {
        StopAllRoutines();
        StartRoutine(ButtonClickZoomIn());
    }
}

Routine OnClickButton::ButtonClickZoomOut() {
    co_await Zoom(fromScale, toScale, timeZoomOut, ZoomOutReached());
}

Routine OnClickButton::ButtonClickZoomIn() {
    co_await Zoom(toScale, fromScale, timeZoomIn, ZoomInReached());
}

Routine OnClickButton::ButtonClickEnd() {
    running = true;
    co_await Zoom(fromScale, toScale, timeZoomOut, ZoomOutReached());
    co_await Zoom(toScale, fromScale, timeZoomIn, 0.0f);
    running = false;
}

float OnClickButton::ZoomOutReached() const {
    // Inverts the interpolation: at scale 1.1 between 1 and 1.2, with timeZoomOut 0.1, it gives
    // 0.05 s, so the zoom resumes without a jump.
    return timeZoomOut * (GetTransform().LocalScale().x - fromScale.x) / distanceScale;
}

float OnClickButton::ZoomInReached() const {
    return timeZoomIn * (toScale.x - GetTransform().LocalScale().x) / distanceScale;
}

Routine OnClickButton::Zoom(Vec3 a, Vec3 b, float time, float c) {
    while (c < time) {
        GetTransform().SetLocalScale(Lerp(a, b, c / time));
        c += Time::Step();
        co_await NextFrame{};
    }
}
