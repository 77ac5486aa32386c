#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

// Box collider in the object's own frame, for pointer rays.
class BoxCollider : public Component {
public:
    BoxCollider() : Component(kBoxCollider) {}
    Vec3 center{0.0f};
    Vec3 size{1.0f};
};
