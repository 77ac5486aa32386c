/*
 * Draws with the shared material until the first mutable access, which replaces it with a copy for
 * this renderer.
 */
#include "platform/MeshRenderer.h"

#include <memory>

Material& MeshRenderer::GetMaterial() {
    if (!ownCopy) {
        sharedMaterial = std::make_shared<Material>(sharedMaterial ? *sharedMaterial : Material());
        ownCopy = true;
    }
    return *sharedMaterial;
}

const Material* MeshRenderer::DrawMaterial() const {
    return sharedMaterial.get();
}
