#pragma once
// Scales a unit-quad backdrop once, on its first frame, to fill the main camera's orthographic
// view. Later changes of the camera's size are not followed.
#include "platform/Engine.h"

class BgScale : public Behaviour {
public:
    const char* ClassName() const override { return "BgScale"; }
    void OnFirstFrame() override;
};
