/*
 * Swings the z angle in an endless routine started on enable; each pass runs three swings in turn.
 * The routine reads the public fields afresh as each swing starts, so ShakeVibrate and Reset reach
 * a running wiggle without restarting it. The running flag is looked at only between passes.
 */
#include "effects/UIShaker.h"

#include "platform/Time.h"

#include <algorithm>

std::span<const NamedOperation> UIShaker::Operations() const {
    // Static because the returned span points into it.
    static const NamedOperation ops[] = {HUEROLL_OPERATION(UIShaker, Reset),
                                         HUEROLL_OPERATION(UIShaker, Pause),
                                         HUEROLL_OPERATION(UIShaker, Resume)};
    return ops;
}

void UIShaker::OnEnable() {
    GetTransform().SetRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
    StartRoutine(StartRotate());
}

void UIShaker::OnFirstFrame() {
    if (duration != 0.0f) {
        preDelayOrigin = preDelay;
        durationOrigin = duration;
        delayOrigin = delay;
        fromAngleOrigin = fromAngle;
        toAngleOrigin = toAngle;
    }
}

void UIShaker::Reset() {
    if (delayOrigin != 0.0f) {
        running = true;
        preDelay = preDelayOrigin;
        duration = durationOrigin;
        delay = delayOrigin;
        fromAngle = fromAngleOrigin;
        toAngle = toAngleOrigin;
    }
}

void UIShaker::Pause() {
    running = false;
}

void UIShaker::Resume() {
    running = true;
}

void UIShaker::ShakeVibrate(float duration, float fromAngle, float toAngle) {
    this->duration = duration;
    this->fromAngle = fromAngle;
    this->toAngle = toAngle;
    delay = 0.0f;
}

Routine UIShaker::StartRotate() {
    if (preDelay > 0.0f) {
        co_await WaitSeconds(preDelay);
    }
    while (true) {
        if (running) {
            // With duration 0.4 and angles -10 and 10, the parts take 0.1, 0.2 and 0.1 seconds for
            // 10, 20 and 10 degrees, an even speed.
            co_await Swing(duration * 0.25f, 0.0f, fromAngle);
            co_await Swing(duration * 0.5f, fromAngle, toAngle);
            co_await Swing(duration * 0.25f, toAngle, 0.0f);
        }
        // Also with no rest this yields a frame, so a paused shaker does not spin.
        co_await WaitSeconds(delay);
    }
}

Routine UIShaker::Swing(float rotateTime, float a, float b) {
    float c = 0.0f;
    // A zero rotateTime skips the loop, so nothing is divided by zero and no angle is written.
    while (c < rotateTime) {
        c += Time::Step();
        // The cap makes a last step that overshoots end on b.
        SetZAngle(a + (b - a) * std::min(1.0f, c / rotateTime));
        co_await NextFrame{};
    }
}

void UIShaker::SetZAngle(float zAngle) {
    Vec3 angles = GetTransform().LocalEulerAngles();
    angles.z = zAngle;
    GetTransform().SetLocalEulerAngles(angles);
}
