#include "effects/BgScale.h"

#include "platform/Rendering.h"

void BgScale::OnFirstFrame() {
    size = Camera::RequireMain().orthographicSize;
    Fit(Camera::RequireMain().aspect);
}

// A live window resize changes the aspect; the backdrop follows it in the same frame's render.
void BgScale::OnFrame() {
    const float aspect = Camera::RequireMain().aspect;
    if (aspect != fittedAspect) {
        Fit(aspect);
    }
}

void BgScale::Fit(float aspect) {
    fittedAspect = aspect;
    GetTransform().SetLocalScale(Vec3(2.0f * size * aspect, 2.0f * size, 1.0f));
}
