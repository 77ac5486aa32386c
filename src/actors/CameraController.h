#pragma once
#include "platform/Engine.h"
#include "platform/Math.h"

#include <span>

// Eases the camera rig (its own object) toward the corner the ball rolls to, plus the offset the
// rig had at the start. Holds still while `allow` is off.
class CameraController : public Behaviour {
public:
    const char* ClassName() const override { return "CameraController"; }
    std::span<const NamedOperation> Operations() const override;
    void OnFirstFrame() override;
    void OnFrame() override;

    // `newTarget`: the ball-centre position of the corner ahead.
    void NewTarget(Vec3 newTarget);
    void zoom();
    void ZoomOut();

    // Fraction of the remaining way covered per second of frame step.
    float speed = 2.5f;

private:
    // Follow offset: rig position minus the followed point.
    Vec3 direct{0.0f};
    Vec3 target{0.0f};

public:
    bool allow = false;
};
