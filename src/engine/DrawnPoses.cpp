#include "engine/DrawnPoses.h"

#include "engine/EngineImpl.h"
#include "platform/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace {
Quat Nlerp(Quat a, Quat b, float t) {
    // The short way round: q and -q are the same rotation.
    if (glm::dot(a, b) < 0.0f) {
        b = -b;
    }
    return glm::normalize(a * (1.0f - t) + b * t);
}

Vec2 Mix(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}

Vec3 Mix(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
} // namespace

DrawnPoses::Pose DrawnPoses::Capture(SceneObject& o) {
    Pose pose;
    pose.local = EngineAccess::Pose(o.GetTransform());
    if (const auto* rect = o.Get<RectTransform>()) {
        pose.anchored = rect->anchoredPosition;
    }
    pose.active = o.ActiveInHierarchy();
    return pose;
}

bool DrawnPoses::Blends(const Pose& earlier, const Pose& latest) {
    if (!earlier.active || !latest.active) {
        return false;
    }
    const Vec3 moved = latest.local.position - earlier.local.position;
    const Vec2 slid = latest.anchored - earlier.anchored;
    return glm::dot(moved, moved) <= kJump * kJump && glm::dot(slid, slid) <= kUiJump * kUiJump &&
           !SamePlace(earlier, latest);
}

bool DrawnPoses::SamePlace(const Pose& a, const Pose& b) {
    return a.local.position == b.local.position && a.local.rotation == b.local.rotation &&
           a.local.scale == b.local.scale && a.anchored == b.anchored;
}

bool DrawnPoses::Snapped(const Pose& earlier, const Pose& latest) {
    return std::abs(glm::dot(earlier.local.rotation, latest.local.rotation)) < kSnapCosHalf;
}

void DrawnPoses::Record() {
    const EngineCore::Impl& core = EngineCore::Get().Internals();
    // Objects of another core share sequence numbers with this one's, not poses.
    const bool fresh = core.sceneLoads != sceneLoads || core.serial != coreSerial;
    sceneLoads = core.sceneLoads;
    coreSerial = core.serial;
    next.clear();
    // Both lists stand in creation order: one walk pairs each object with its earlier pose.
    size_t e = 0;
    for (const auto& o : EngineCore::Get().AllObjects()) {
        const int64_t sequence = EngineAccess::Sequence(*o);
        while (e < entries.size() && entries[e].sequence < sequence) {
            ++e;
        }
        Entry entry{sequence, {}, Capture(*o), false, false};
        if (!fresh && e < entries.size() && entries[e].sequence == sequence) {
            entry.earlier = entries[e].latest;
            entry.blend = Blends(entry.earlier, entry.latest);
            entry.snapped = Snapped(entry.earlier, entry.latest);
        }
        next.push_back(entry);
    }
    entries.swap(next);
}

void DrawnPoses::Blend(float fraction) {
    const float t = std::clamp(fraction, 0.0f, 1.0f);
    saved.clear();
    size_t e = 0;
    for (const auto& o : EngineCore::Get().AllObjects()) {
        const int64_t sequence = EngineAccess::Sequence(*o);
        while (e < entries.size() && entries[e].sequence < sequence) {
            ++e;
        }
        if (e == entries.size() || entries[e].sequence != sequence || !entries[e].blend) {
            continue;
        }
        const Entry& entry = entries[e];
        const Pose now = Capture(*o);
        // Moved since the step (after its drawing point): shown as it is. Angles worked out
        // since from the same rotation are no move.
        if (!SamePlace(now, entry.latest)) {
            continue;
        }
        saved.push_back({o.get(), now.local, now.anchored});
        const LocalPose& a = entry.earlier.local;
        const LocalPose& b = entry.latest.local;
        // The angles, when the drawing asks for them, come from the blended rotation.
        // A snapped rotation (the ball's spin set back at a corner) is shown as set; the
        // object still moves.
        const LocalPose blended =
            entry.snapped
                ? LocalPose{Mix(a.position, b.position, t), b.rotation, b.euler, b.eulerStale,
                            Mix(a.scale, b.scale, t)}
                : LocalPose{Mix(a.position, b.position, t), Nlerp(a.rotation, b.rotation, t),
                            b.euler, true, Mix(a.scale, b.scale, t)};
        EngineAccess::SetPose(o->GetTransform(), blended);
        if (auto* rect = o->Get<RectTransform>()) {
            rect->anchoredPosition = Mix(entry.earlier.anchored, entry.latest.anchored, t);
        }
    }
}

void DrawnPoses::Restore() {
    for (const Saved& s : saved) {
        EngineAccess::SetPose(s.object->GetTransform(), s.local);
        if (auto* rect = s.object->Get<RectTransform>()) {
            rect->anchoredPosition = s.anchored;
        }
    }
}
