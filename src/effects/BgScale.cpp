#include "effects/BgScale.h"

#include "platform/Rendering.h"

void BgScale::OnFirstFrame() {
    const Camera& camera = *Camera::Main();
    const float h = camera.orthographicSize;
    const float a = camera.aspect;
    GetTransform().SetLocalScale(Vec3(2.0f * h * a, 2.0f * h, 1.0f));
}
