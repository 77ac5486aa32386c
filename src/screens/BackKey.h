#pragma once
#include "platform/Engine.h"

// Quits on the back key at home, unless the pointer is over a control.
class BackKey : public Behaviour {
public:
    const char* ClassName() const override { return "BackKey"; }
    void OnFrame() override;
};
