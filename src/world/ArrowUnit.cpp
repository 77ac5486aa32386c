/*
 * Sets the road piece beside its pivot and swings pivot and mark together over several frames,
 * with roting held true so that turns never overlap.
 */
#include "world/ArrowUnit.h"

#include "platform/Time.h"
#include "world/GameDefine.h"

void ArrowUnit::OnFirstFrame() {
    road->SetLocalScale({GameDefine::roadDistance, GameDefine::roadTall, GameDefine::roadWidth});
    road->SetLocalPosition(
        {-(GameDefine::roadWidth + GameDefine::roadDistance) / 2.0f, 0.0f, 0.0f});
}

void ArrowUnit::StartRotate(Vec3 from, Vec3 to) {
    if (!roting) {
        StartRoutine(RotateY(from, to));
    }
}

Routine ArrowUnit::RotateY(Vec3 from, Vec3 to) {
    roting = true;
    float elapsed = 0.0f;
    while (elapsed <= duration) {
        elapsed += Time::Step();
        // Component by component, as vectors: always the quarter turn between the two.
        const Vec3 t = Lerp(from, to, elapsed / duration);
        roadR->SetLocalEulerAngles(t);
        arrow->SetLocalEulerAngles(t);
        co_await NextFrame{};
    }
    // The last step can overshoot: 0.05 s steps reach 0.15 of 0.12 s, so the exact end angles are
    // set here.
    roadR->SetLocalEulerAngles(to);
    arrow->SetLocalEulerAngles(to);
    roting = false;
}
