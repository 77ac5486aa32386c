#pragma once
#include "platform/Engine.h"

#include <span>
#include <vector>

class Material;
class PlayerControl;

// The shatter-effect pool and the front the ball's routines call. A glass shatter also punches
// the camera zoom and speeds the ball up.
class BoomControl : public Behaviour {
public:
    const char* ClassName() const override { return "BoomControl"; }
    std::span<const NamedOperation> Operations() const override;

    // The pane must still stand at its place, with its scale and material.
    void ShowBoom(Transform& trans);
    // `isLeft`: the ball's last roll went toward +Z.
    void ShowPlayerBoom(bool isLeft, const Material* blockMat);
    SceneObject* GetBoom();
    void SetBoom(SceneObject* boom);
    // Second half of the zoom punch, called by name 0.03 s after a glass shatter.
    void ZoomOut();

    Template boomTemplate;
    // Idle effects; the last returned is reused first.
    std::vector<SceneObject*> listBoom;
    PlayerControl* playercontrol = nullptr;
};
