#pragma once
#include "platform/Engine.h"

// On its first frame notes where the ball named "Player" is and puts a copy of
// `TemplatePlayer` at its own position.
class Instanciator : public Behaviour {
public:
    const char* ClassName() const override { return "Instanciator"; }
    void OnFirstFrame() override;

    Template TemplatePlayer;
    SceneObject* PlayerClone = nullptr;
    Vec3 playerpos{0.0f};
};
