#pragma once
#include "platform/Engine.h"

#include <memory>

struct Mesh;
// A lit mesh drawn into its object's rectangle, fitted to the smaller side: a preview of a 3D
// shape inside a button. Never catches the pointer.
class MeshImage final : public Component {
public:
    std::shared_ptr<const Mesh> mesh;
    Color color{1.0f};
    // The shape's own orientation: Euler angles in degrees, as for scene objects.
    Vec3 angles{0.0f};
    // Then a turn about the screen's horizontal axis, degrees; negative shows the top.
    float tilt = 0.0f;
    bool enabled = true;
};
