/*
 * Gives the engine direct access to private fields of behaviours, objects and transforms through
 * static functions that keep no state. Those returning a reference let the caller change a flag or
 * number in place, with no step run as a result. Pose and SetPose copy a transform's values out
 * and back, as the drawing between steps needs.
 */
#pragma once
#include "platform/Engine.h"

#include <cstdint>
#include <string>
#include <utility>

// A transform's own values exactly as stored, Euler angles included (set from a rotation, they
// are worked out only when read).
struct LocalPose {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 euler{0.0f};
    // True while euler is out of date and rotation is the value to go by.
    bool eulerStale = false;
    Vec3 scale{1.0f};

    // Also compares euler and its flag, so poses with equal position, rotation and scale can still
    // differ.
    bool operator==(const LocalPose&) const = default;
};

// Reaches the private parts of the object model.
struct EngineAccess {
    static bool& Created(Behaviour& b) { return b.created; }
    static bool& EnabledCalled(Behaviour& b) { return b.enabledCalled; }
    static bool& FirstFrameDone(Behaviour& b) { return b.firstFrameDone; }
    static int64_t& Sequence(Behaviour& b) { return b.sequence; }
    static uint8_t Steps(const Behaviour& b) { return b.steps; }
    // Behaviour::IsActiveAndEnabled, inline for the frame passes.
    static bool ActiveAndEnabled(const Behaviour& b) {
        // Must keep testing the same three conditions as that method, or the frame passes would
        // disagree with it.
        return b.enabled && b.created && b.Owner().ActiveInHierarchy();
    }
    static bool EnabledFlag(const Behaviour& b) { return b.enabled; }
    // The caller takes ownership of the new object.
    static SceneObject* NewObject(std::string name) { return new SceneObject(std::move(name)); }
    static bool& Building(SceneObject& o) { return o.building; }
    static bool& KeepAcrossLoads(SceneObject& o) { return o.keepAcrossLoads; }
    static int& SceneIndex(SceneObject& o) { return o.sceneIndex; }
    static int64_t& Sequence(SceneObject& o) { return o.sequence; }
    static bool& DestroyRequested(SceneObject& o) { return o.destroyRequested; }
    static bool& Destroying(SceneObject& o) { return o.destroying; }
    static void Reparent(Transform& t, Transform* parent) { t.Reparent(parent); }
    static LocalPose Pose(const Transform& t) {
        // Filled by position, so the order must follow LocalPose's fields.
        return {t.localPosition, t.localRotation, t.localEuler, t.eulerStale, t.localScale};
    }
    static void SetPose(Transform& t, const LocalPose& p) {
        // Written straight to the fields, so a pose read by Pose goes back exactly, stale angles
        // included.
        t.localPosition = p.position;
        t.localRotation = p.rotation;
        t.localEuler = p.euler;
        t.eulerStale = p.eulerStale;
        t.localScale = p.scale;
    }
    static void RefreshActivity(SceneObject& o) { o.RefreshActivity(); }
    // The component as a behaviour, without asking the runtime for its type.
    static Behaviour* AsBehaviour(Component* c) {
        // The cast is unchecked: the kind bit alone vouches for the type, and c must not be null.
        return (c->kinds & Component::kBehaviour) ? static_cast<Behaviour*>(c) : nullptr;
    }
    static const Behaviour* AsBehaviour(const Component* c) {
        return (c->kinds & Component::kBehaviour) ? static_cast<const Behaviour*>(c) : nullptr;
    }
    static bool IsKind(const Component* c, Component::Kind kind) { return (c->kinds & kind) != 0; }
};
