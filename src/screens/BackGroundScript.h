#pragma once
#include "platform/Engine.h"

// A background panel that shows or hides its own object; held by the screen manager.
class BackGroundScript : public Behaviour {
public:
    const char* ClassName() const override { return "BackGroundScript"; }
    void Reset(bool isActive);
    void SetActive(bool isActive);
};
