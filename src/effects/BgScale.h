#pragma once
// Scales a unit-quad backdrop to fill the main camera's orthographic view: on its first frame,
// and again whenever the window's shape (the camera's aspect) changes. The orthographic size is
// the one of the first frame: zoom punches and score nudges are not followed.
#include "platform/Engine.h"

class BgScale : public Behaviour {
public:
    const char* ClassName() const override { return "BgScale"; }
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void Fit(float aspect);

    float size = 0.0f;
    float fittedAspect = 0.0f;
};
