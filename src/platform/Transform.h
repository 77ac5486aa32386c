#pragma once
#include "platform/Math.h"

#include <vector>

class SceneObject;

// Position, rotation and scale of a scene object in the transform hierarchy.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Owner() const { return owner; }

    Vec3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(Vec3 p) { localPosition = p; }
    Quat LocalRotation() const { return localRotation; }
    void SetLocalRotation(Quat q);
    // Euler angles in degrees; the angles last set are read back as set. Worked out from the
    // rotation only when read: most rotations are never read back as angles.
    Vec3 LocalEulerAngles() const {
        if (eulerStale) {
            localEuler = EulerFromQuat(localRotation);
            eulerStale = false;
        }
        return localEuler;
    }
    void SetLocalEulerAngles(Vec3 degrees);
    Vec3 LocalScale() const { return localScale; }
    void SetLocalScale(Vec3 s) { localScale = s; }

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Quat Rotation() const;
    void SetRotation(Quat world);
    Vec3 EulerAngles() const;
    void SetEulerAngles(Vec3 degrees);
    // Turns about `axis` given in the object's own frame.
    void Rotate(Vec3 axis, float degrees);

    glm::mat4 LocalToWorld() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 TransformDirection(Vec3 local) const;

    Transform* Parent() const { return parent; }
    // Keeps the local values (the world placement follows the new parent). Moving an active
    // object under an inactive parent deactivates it as SetActive(false) does, and back.
    void SetParent(Transform* newParent);
    const std::vector<Transform*>& Children() const { return children; }

private:
    friend struct EngineAccess;
    void Reparent(Transform* newParent);

    SceneObject& owner;
    Transform* parent = nullptr;
    std::vector<Transform*> children;
    Vec3 localPosition{0.0f};
    Quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable Vec3 localEuler{0.0f};
    mutable bool eulerStale = false;
    Vec3 localScale{1.0f};
};
