/*
 * Holds an object's place relative to its parent and works out world values on each call by
 * walking up the parents; no world value is cached. World setters convert into the parent's space
 * and store local values. Changing the parent relinks the tree and refreshes activity before the
 * engine is told of a change.
 */
#include "platform/Engine.h"

#include "engine/EngineImpl.h"
#include "platform/Log.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

void Transform::SetLocalRotation(Quat q) {
    localRotation = glm::normalize(q);
    // The stored angles no longer belong to this rotation; the flag marks them out of date.
    eulerStale = true;
}

void Transform::SetLocalEulerAngles(Vec3 degrees) {
    // The angles are kept as given: 370 degrees stays 370, which the quaternion alone could not
    // tell from 10.
    localEuler = degrees;
    eulerStale = false;
    localRotation = QuatFromEuler(degrees);
}

glm::mat4 Transform::LocalToWorld() const {
    // Applies right to left: scale, then rotation, then translation.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) *
                      glm::mat4_cast(localRotation) * glm::scale(glm::mat4(1.0f), localScale);
    return parent ? parent->LocalToWorld() * local : local;
}

Vec3 Transform::Position() const {
    return parent ? parent->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
    localPosition = parent ? Vec3(glm::inverse(parent->LocalToWorld()) * Vec4(world, 1.0f)) : world;
}

Quat Transform::Rotation() const {
    return parent ? parent->Rotation() * localRotation : localRotation;
}

void Transform::SetRotation(Quat world) {
    // World is parent times local, so local is the parent's inverse times world.
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * world : world);
}

Vec3 Transform::EulerAngles() const {
    return parent ? EulerFromQuat(Rotation()) : LocalEulerAngles();
}

void Transform::SetEulerAngles(Vec3 degrees) {
    if (parent) {
        localRotation = LocalTurnFromEuler(parent->Rotation(), degrees);
        eulerStale = true;
    } else {
        SetLocalEulerAngles(degrees);
    }
}

void Transform::Rotate(Vec3 axis, float degrees) {
    // Multiplying on the right turns about the axis in the object's own space.
    SetLocalRotation(localRotation * QuatAngleAxis(degrees, axis));
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    return Vec3(LocalToWorld() * Vec4(local, 1.0f));
}

Vec3 Transform::TransformDirection(Vec3 local) const {
    // Uses rotation alone, so position and scale have no effect on a direction.
    return Rotation() * local;
}

void Transform::SetParent(Transform* newParent) {
    // It would keep a parent that is freed at the end of the pass.
    if (newParent && EngineAccess::Destroying(newParent->owner) &&
        !EngineAccess::Destroying(owner)) {
        Log::Write("move refused: '" + owner.name + "' under '" + newParent->owner.name +
                   "', which is being destroyed");
        return;
    }
    // Read before Reparent, which refreshes the flag and would hide the change.
    const bool wasActive = owner.ActiveInHierarchy();
    Reparent(newParent);
    if (wasActive != owner.ActiveInHierarchy() && !EngineAccess::Building(owner) &&
        !EngineAccess::Destroying(owner)) {
        EngineCore::Get().Internals().ActivationChanged(owner);
    }
}

void Transform::Reparent(Transform* newParent) {
    if (parent) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent = newParent;
    if (parent) {
        parent->children.push_back(this);
    }
    // Comes after the relinking, because activity is worked out from the new parent.
    EngineAccess::RefreshActivity(owner);
}
