#pragma once
#include "platform/Engine.h"

// The boot step: keeps the persistent UI root across loads and loads the run scene.
class DontDestroy : public Behaviour {
public:
    const char* ClassName() const override { return "DontDestroy"; }
    void OnCreate() override;
};
