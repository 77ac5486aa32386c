/*
 * Keeps the rig at a fixed offset from what it follows: the first frame measures the offset,
 * NewTarget adds it to each corner, and OnFrame closes part of the gap.
 */
#include "actors/CameraController.h"

#include "platform/Rendering.h"
#include "platform/Time.h"

namespace {
// The ball's centre over the first road point.
constexpr Vec3 ballStart{0.0f, 2.5f, 0.0f};
} // namespace

std::span<const NamedOperation> CameraController::Operations() const {
    static const NamedOperation ops[] = {HUEROLL_OPERATION(CameraController, zoom),
                                         HUEROLL_OPERATION(CameraController, ZoomOut)};
    return ops;
}

void CameraController::OnFirstFrame() {
    direct = GetTransform().Position() - ballStart;
    target = direct + Vec3(0.0f, 0.0f, 10.0f);
}

void CameraController::OnFrame() {
    if (!allow) {
        return;
    }
    // At 60 fps a step covers 2.5 / 60, about 4% of the way left, so the rig slows as it nears.
    GetTransform().SetPosition(Lerp(GetTransform().Position(), target, speed * Time::Step()));
}

void CameraController::NewTarget(Vec3 newTarget) {
    target = newTarget + direct;
}

void CameraController::zoom() {
    Camera::RequireMain().orthographicSize = 13.0f;
    CallLater("ZoomOut", 0.2f);
}

void CameraController::ZoomOut() {
    Camera::RequireMain().orthographicSize = 16.5f;
}
