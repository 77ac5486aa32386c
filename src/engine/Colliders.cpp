// Pointer enter, press and leave on 3D objects with a box collider, through a ray from the
// main camera.
#include "engine/EngineImpl.h"

#include <cmath>
#include <limits>

namespace {
// Distance along the ray to the box, or a negative value when it misses.
float HitDistance(const BoxCollider& box, Vec3 origin, Vec3 direction) {
    const glm::mat4 toLocal = glm::inverse(box.GetTransform().LocalToWorld());
    const Vec3 o = Vec3(toLocal * Vec4(origin, 1.0f)) - box.center;
    const Vec3 d = Vec3(toLocal * Vec4(direction, 0.0f));
    const Vec3 half = box.size * 0.5f;
    float tMin = -std::numeric_limits<float>::max();
    float tMax = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(d[axis]) < 1e-8f) {
            if (std::abs(o[axis]) > half[axis]) {
                return -1.0f;
            }
            continue;
        }
        float t1 = (-half[axis] - o[axis]) / d[axis];
        float t2 = (half[axis] - o[axis]) / d[axis];
        if (t1 > t2) {
            std::swap(t1, t2);
        }
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) {
            return -1.0f;
        }
    }
    return tMax < 0.0f ? -1.0f : std::max(tMin, 0.0f);
}

// By index: a pointer step may add components to its object.
template <class Fn> void ForBehaviours(SceneObject& o, Fn fn) {
    for (size_t i = 0; i < o.Components().size(); ++i) {
        Behaviour* b = EngineAccess::AsBehaviour(o.Components()[i].get());
        if (b && b->IsActiveAndEnabled()) {
            fn(*b);
        }
    }
}
} // namespace

SceneObject* EngineCore::Impl::PointerHit(const Camera& camera) const {
    const InputState& in = core.Input();
    Vec3 origin{0.0f};
    Vec3 direction{0.0f};
    camera.ScreenRay(in.pointerPosition, in.screenSize, origin, direction);
    SceneObject* hit = nullptr;
    float nearest = std::numeric_limits<float>::max();
    for (const BoxCollider* box : colliders) {
        SceneObject& o = box->Owner();
        // The first collider of an object is the one that counts.
        if (o.Get<BoxCollider>() != box || !o.ActiveInHierarchy()) {
            continue;
        }
        const float d = HitDistance(*box, origin, direction);
        if (d >= 0.0f && (d < nearest || (d == nearest && EngineAccess::Sequence(o) <
                                                              EngineAccess::Sequence(*hit)))) {
            nearest = d;
            hit = &o;
        }
    }
    return hit;
}

void EngineCore::Impl::DispatchColliders() {
    Camera* camera = Camera::Main();
    if (!camera) {
        return;
    }
    const InputState& in = core.Input();
    // A still pointer keeps what it is over; a ray is cast when it moves or presses.
    if (rayCast && in.pointerPosition == rayPointer && !in.pointerPressed) {
        return;
    }
    rayCast = true;
    rayPointer = in.pointerPosition;
    SceneObject* hit = PointerHit(*camera);
    if (hit != hovered) {
        if (hovered) {
            ForBehaviours(*hovered, [](Behaviour& b) { b.OnPointerExit(); });
        }
        hovered = hit;
        if (hit) {
            ForBehaviours(*hit, [](Behaviour& b) { b.OnPointerEnter(); });
        }
    }
    if (hit && in.pointerPressed) {
        ForBehaviours(*hit, [](Behaviour& b) { b.OnPointerDown(); });
    }
}
