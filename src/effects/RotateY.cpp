/*
 * Scales each turn by the frame's step, so the speed does not depend on the frame rate.
 */
#include "effects/RotateY.h"

#include "platform/Random.h"
#include "platform/Time.h"

void RotateY::OnEnable() {
    if (randomDirect) {
        rotateRight = Random::Value() > 0.5f ? -1 : 1;
    }
}

void RotateY::OnFrame() {
    GetTransform().Rotate(Vec3(0.0f, 1.0f, 0.0f), -(speed * float(rotateRight) * Time::Step()));
}
