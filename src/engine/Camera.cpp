/*
 * Keeps the main camera as a pointer in the core and turns pixels into rays for an orthographic
 * view, where the pixel shifts the origin and the direction stays the same.
 */
#include "platform/Camera.h"

#include "engine/EngineImpl.h"
#include "platform/Assert.h"
#include "platform/Transform.h"

namespace {
Camera*& MainCamera() {
    return EngineCore::Get().Internals().mainCamera;
}
} // namespace

Camera::~Camera() {
    // A destroyed main camera must not be drawn or read.
    if (MainCamera() == this) {
        MainCamera() = nullptr;
    }
}

Camera* Camera::Main() {
    return MainCamera();
}
Camera& Camera::RequireMain() {
    Camera* camera = MainCamera();
    HUEROLL_ASSERT(camera, "no main camera");
    return *camera;
}
void Camera::SetMain(Camera* camera) {
    MainCamera() = camera;
}

void Camera::ScreenRay(Vec2 pixel, Vec2 screen, Vec3& origin, Vec3& direction) const {
    const Transform& t = GetTransform();
    // Maps the screen to -1..1 on both axes: pixel (270, 960) on a 1080x1920 screen gives (-0.5,
    // 0).
    const Vec2 ndc = (pixel / screen) * 2.0f - 1.0f;
    const float halfHeight = orthographicSize;
    const float halfWidth = orthographicSize * aspect;
    const Vec3 right = t.TransformDirection({1.0f, 0.0f, 0.0f});
    const Vec3 up = t.TransformDirection({0.0f, 1.0f, 0.0f});
    direction = glm::normalize(t.TransformDirection({0.0f, 0.0f, 1.0f}));
    // The ray starts on the near plane; with orthographicSize 5 and aspect 0.5, an x of -0.5
    // shifts it 1.25 to the left.
    origin = t.Position() + right * (ndc.x * halfWidth) + up * (ndc.y * halfHeight) +
             direction * nearClip;
}
