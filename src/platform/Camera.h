#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

// The main camera: orthographic, size = half the visible height, aspect = width / height.
class Camera : public Component {
public:
    float orthographicSize = 5.0f;
    float aspect = 9.0f / 16.0f;
    float nearClip = -200.0f;
    float farClip = 400.0f;
    Color background{0.9f, 0.9f, 0.95f, 1.0f};
    // Height fog, in world y: below fogTop things fade into the backdrop behind them, and are
    // gone at fogBottom. Off while fogTop <= fogBottom.
    float fogTop = 0.0f;
    float fogBottom = 0.0f;

    ~Camera() override;
    static Camera* Main();
    // The main camera where the caller cannot go on without one: its absence fails loudly.
    static Camera& RequireMain();
    static void SetMain(Camera* camera);
    // Ray from the camera through a window pixel (origin bottom left).
    void ScreenRay(Vec2 pixel, Vec2 screen, Vec3& origin, Vec3& direction) const;
};
