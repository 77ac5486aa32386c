#include "skins/ChangeSkinScript.h"

std::span<const NamedOperation> ChangeSkinScript::Operations() const {
    static const NamedOperation ops[] = {HUEROLL_OPERATION(ChangeSkinScript, ChangeToZero)};
    return ops;
}

// A missing ball or an empty material list is a scene mistake; it changes nothing.
void ChangeSkinScript::OnFirstFrame() {
    SceneObject* player = Objects::FindByName("Player");
    rend = player != nullptr ? player->Get<MeshRenderer>() : nullptr;
    if (rend != nullptr && !material.empty()) {
        rend->sharedMaterial = material[0];
    }
}

void ChangeSkinScript::ChangeToZero() {
    if (rend != nullptr) {
        rend->sharedMaterial = playerMat;
    }
}
