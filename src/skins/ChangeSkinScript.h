#pragma once
#include "platform/Engine.h"
#include "platform/Rendering.h"

#include <memory>
#include <span>
#include <vector>

// Re-dresses the ball named "Player" with another material on its first frame; ChangeToZero
// puts `playerMat` back. No scene binds it: the ball's colour logic owns its material.
class ChangeSkinScript : public Behaviour {
public:
    const char* ClassName() const override { return "ChangeSkinScript"; }
    std::span<const NamedOperation> Operations() const override;
    void OnFirstFrame() override;

    void ChangeToZero();

    std::shared_ptr<Material> playerMat;
    // Only the first is used.
    std::vector<std::shared_ptr<Material>> material;
    MeshRenderer* rend = nullptr;
};
