/*
 * Pulses the scale between 1 and `to` without end once StartAnim is called, chaining one Half each
 * way.
 */
#include "effects/ScaleInOut.h"

#include "platform/Time.h"

#include <algorithm>

std::span<const NamedOperation> ScaleInOut::Operations() const {
    static const NamedOperation ops[] = {HUEROLL_OPERATION(ScaleInOut, StartAnim)};
    return ops;
}

void ScaleInOut::StartAnim() {
    StartRoutine(StartScaleInOut());
}

Routine ScaleInOut::StartScaleInOut() {
    const Vec3 one(1.0f);
    while (true) {
        co_await Half(one, to);
        // Holds the peak for one more frame before shrinking.
        co_await NextFrame{};
        co_await Half(to, one);
    }
}

void ScaleInOut::SetActive(bool isActive) {
    Owner().SetActive(isActive);
}

bool ScaleInOut::iSActive() const {
    return Owner().ActiveSelf();
}

Routine ScaleInOut::Half(Vec3 a, Vec3 b) {
    float timer = 0.0f;
    while (timer <= duration) {
        timer += Time::Step();
        // The cap makes each half end exactly on b: 0.5 s into a 0.4 s half counts as 1, not 1.25.
        GetTransform().SetLocalScale(a + (b - a) * std::min(1.0f, timer / duration));
        co_await NextFrame{};
    }
}
