#pragma once
// A spinner: turns about its own y axis at `speed` degrees per second of scaled time.
#include "platform/Engine.h"

#include <cstdint>

class RotateY : public Behaviour {
public:
    const char* ClassName() const override { return "RotateY"; }
    void OnEnable() override;
    void OnFrame() override;

    float speed = 0.0f;
    // Draw the direction afresh each time the object is enabled.
    bool randomDirect = false;
    // +1 or -1; +1 turns by -speed degrees per second.
    int32_t rotateRight = 1;
};
