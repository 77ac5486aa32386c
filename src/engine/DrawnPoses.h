#pragma once
// What is drawn between two fixed simulation steps: every object's pose at the last two steps,
// and a drawing with each object placed a fraction of the way from the earlier pose to the
// later one, after which the simulated poses are put back exactly, so that the simulation never
// sees a drawn one. An object that jumped (a pool's piece taken to the road's front), that was
// hidden at either step, or whose pose changed after the step is drawn as it stands, and so is
// everything across a scene load or a new engine core; a rotation that snapped is shown as set.
#include "engine/EngineAccess.h"

#include <cstdint>
#include <vector>

class DrawnPoses {
public:
    // Further than this in one step, in world units (the ball covers at most a quarter): a jump.
    static constexpr float kJump = 1.0f;
    // A UI element's anchored position, in canvas units.
    static constexpr float kUiJump = 100.0f;
    // A turn of more than 30 degrees in one step (the ball spins 9): a snap.
    static constexpr float kSnapCosHalf = 0.9659258f;

    // At the drawing point of every step: the poses the step left become the latest, and the
    // latest before them the earlier ones.
    void Record();
    // Runs `draw` with the poses blended `fraction` (0 to 1) of the way from the earlier step
    // to the latest, then restores them.
    template <class Drawing> void Draw(float fraction, Drawing&& draw) {
        Blend(fraction);
        draw();
        Restore();
    }

private:
    struct Pose {
        LocalPose local;
        Vec2 anchored{0.0f};
        bool active = false;
    };
    struct Entry {
        int64_t sequence = 0;
        Pose earlier;
        Pose latest;
        bool blend = false;
        bool snapped = false;
    };
    struct Saved {
        SceneObject* object;
        LocalPose local;
        Vec2 anchored;
    };
    void Blend(float fraction);
    void Restore();
    static Pose Capture(SceneObject& o);
    static bool Blends(const Pose& earlier, const Pose& latest);
    static bool Snapped(const Pose& earlier, const Pose& latest);
    static bool SamePlace(const Pose& a, const Pose& b);

    std::vector<Entry> entries;
    std::vector<Entry> next;
    std::vector<Saved> saved;
    int64_t sceneLoads = -1;
    int64_t coreSerial = -1;
};
