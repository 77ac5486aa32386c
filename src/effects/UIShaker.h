#pragma once
// A periodic wiggle of a widget's z angle on scaled time: after `preDelay`, each pass swings
// 0 -> fromAngle -> toAngle -> 0 over `duration` seconds, then rests `delay` seconds.
#include "platform/Engine.h"

class UIShaker : public Behaviour {
public:
    const char* ClassName() const override { return "UIShaker"; }
    std::span<const NamedOperation> Operations() const override;
    void OnEnable() override;
    void OnFirstFrame() override;

    // Restores the values saved on the first frame (only when a rest was saved).
    void Reset();
    // The wiggle stops after its current pass.
    void Pause();
    void Resume();
    // A continuous wiggle (no rest between passes).
    void ShakeVibrate(float duration, float fromAngle, float toAngle);
    Routine StartRotate();

    float preDelay = 0.0f;
    float duration = 0.0f;
    float delay = 0.0f;
    // Degrees.
    float fromAngle = 0.0f;
    float toAngle = 0.0f;
    // The scene's values, for Reset.
    float preDelayOrigin = 0.0f;
    float durationOrigin = 0.0f;
    float delayOrigin = 0.0f;
    float fromAngleOrigin = 0.0f;
    float toAngleOrigin = 0.0f;
    bool running = true;

private:
    // One part of a pass: z angle from `a` to `b` over rotateTime, increment before each write.
    Routine Swing(float rotateTime, float a, float b);
    void SetZAngle(float zAngle);
};
