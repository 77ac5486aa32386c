#pragma once
#include "platform/Engine.h"
#include "platform/Math.h"

// One turn arrow: the arrow mark and a road piece that swing together about the corner.
class ArrowUnit : public Behaviour {
public:
    const char* ClassName() const override { return "ArrowUnit"; }
    void OnFirstFrame() override;

    // Euler angles in degrees. Ignored while a turn is running.
    void StartRotate(Vec3 from, Vec3 to);

    // The arrow mark; at rotation (0, 0, 0) it points toward -X.
    Transform* arrow = nullptr;
    // The arrow's own road piece; hangs under roadR so that it turns with the mark.
    Transform* road = nullptr;
    // Pivot of the turning road piece.
    Transform* roadR = nullptr;
    // Seconds for one turn.
    float duration = 0.12f;
    bool roting = false;

private:
    Routine RotateY(Vec3 from, Vec3 to);
};
