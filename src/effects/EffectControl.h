#pragma once
// Tween routines: each call only builds a routine; the caller runs it on one of its own
// behaviours (`StartRoutine(EffectControl::Move(obj, to, 0.4f, nullptr))`). Each routine watches
// the object it animates: once that object is destroyed it ends where it waits, without its
// callback. Scaled routines freeze while the time scale is 0; the canvas routines and the shake
// run on unscaled time.
#include "platform/Engine.h"
#include "platform/Routine.h"
#include "platform/Ui.h"

#include <array>
#include <cstddef>
#include <functional>

class EffectControl {
public:
    // End callback of a routine; an empty one is skipped.
    using Callback0 = std::function<void()>;

    // Waits real (wall-clock) seconds; 0 or less ends without waiting a frame.
    static Routine WaitForRealSeconds(float time);
    // Local position to `to`; stops early (jumping to `to`) once obj is inactive.
    static Routine MoveLocal(SceneObject& obj, Vec3 to, float duration, Callback0 fn);
    // After `time` scaled seconds, local x and z to `to`; y is left to whoever else moves it.
    static Routine MoveLocalWaiter(SceneObject& obj, Vec3 to, float duration, float time);
    // World position to `to`; the end step writes `to` exactly, then calls fn.
    static Routine Move(SceneObject& obj, Vec3 to, float duration, Callback0 fn);
    // One of the moves MoveTogether makes: what Move's arguments are to Move.
    struct Leg {
        SceneObject* obj = nullptr;
        Vec3 to{0.0f};
        float duration = 0.0f;
        Callback0 fn;
    };
    using Legs = std::array<Leg, 4>;
    // Moves started in a row, as one routine: every leg steps and ends as its own Move would,
    // in the order given (legs past the first without an object are left out). A destroyed
    // object ends the whole routine.
    static Routine MoveTogether(Legs legs);
    static Routine MoveAnchor(RectTransform& rec, Vec2 to, float duration, Callback0 fn);
    // Quartic ease; ends a hair short of `to` when the last frame overshoots the duration.
    static Routine Scale(Transform& trans, Vec3 to, float duration, Callback0 fn);
    // Opacity 1 to 0, keeping whatever colour the image has meanwhile.
    static Routine FadeOut(Image& image, float duration, Callback0 fn);
    // Deactivates obj after `duration` scaled seconds, then calls fn.
    static Routine DeActive(SceneObject& obj, float duration, Callback0 fn);
    // World-position jitter of up to |shakeRange| per axis, back to the start at the end.
    static Routine StartShakeGO(SceneObject& obj, float shakeRange, float duration);
    // Local y only; x and z are left to whoever else moves them.
    static Routine MoveLocalSpecial(SceneObject& obj, Vec3 to, float duration);
    // All three local Euler angles, as plain numbers (no shortest-arc wrap).
    static Routine RotateLocalZ(SceneObject& obj, Vec3 to, float duration);

    // Opacity of the UI graphic on obj; r, g, b stay as captured on the first step.
    static Routine FadeOutCanvas(SceneObject& obj, float duration);
    static Routine FadeInCanvas(SceneObject& obj, float duration);
    static Routine FadeInCanvasTo(SceneObject& obj, float duration, float a);
    static Routine MoveAnchor(SceneObject& obj, Vec2 to, float duration);
    // Width only: local scale (s, 1, 1).
    static Routine ScaleInCanvas(SceneObject& obj, float duration);
    static Routine ScaleOutCanvas(SceneObject& obj, float duration);

    static void FadeOutCanvasNow(SceneObject& obj);
    static void FadeInCanvasNow(SceneObject& obj);
    static void MoveAnchorNow(SceneObject& obj, Vec2 to);
    static void ScaleCanvasNow(SceneObject& obj, float toScale);

    // 0 at 0, 0.5 at 0.5, 1 at 1; not clamped beyond 1.
    static float quartEaseInOut(float time);

private:
    // Uniform in [-|range|, |range|].
    static float RandomShakeRange(float range);
};
