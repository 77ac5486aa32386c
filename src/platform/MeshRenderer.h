#pragma once
#include "platform/Component.h"
#include "platform/Material.h"

#include <memory>

// Draws the object's mesh with a material.
class MeshRenderer : public Component {
public:
    MeshRenderer() : Component(kMeshRenderer) {}
    bool enabled = true;
    std::shared_ptr<Material> sharedMaterial;
    // Draw order bucket: lower first; the backdrop's bucket and below draw without depth.
    int queue = 0;
    static constexpr int backdropQueue = -100;

    // The renderer's own copy of its material, made on first request.
    Material& GetMaterial();
    // The material this renderer draws with (its own copy when it has one).
    const Material* DrawMaterial() const;

private:
    bool ownCopy = false;
};
