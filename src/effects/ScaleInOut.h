#pragma once
// An endless pulse on scaled time: grow from 1 to `to`, hold one frame, shrink back, repeat.
// Started by StartAnim; stops only when the object is disabled.
#include "platform/Engine.h"

class ScaleInOut : public Behaviour {
public:
    const char* ClassName() const override { return "ScaleInOut"; }
    std::span<const NamedOperation> Operations() const override;

    void StartAnim();
    Routine StartScaleInOut();
    void SetActive(bool isActive);
    bool iSActive() const;

    // Peak scale of the pulse.
    Vec3 to{1.0f};
    // Seconds of each half (grow, shrink).
    float duration = 0.5f;

private:
    // One half of the pulse, from `a` to `b`; increments before each write.
    Routine Half(Vec3 a, Vec3 b);
};
