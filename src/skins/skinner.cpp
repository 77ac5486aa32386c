/*
 * Swaps the tagged ball through one named operation, doing nothing when the ball or the template
 * is missing.
 */
#include "skins/skinner.h"

std::span<const NamedOperation> skinner::Operations() const {
    static const NamedOperation ops[] = {HUEROLL_OPERATION(skinner, Klicken)};
    return ops;
}

void skinner::Klicken() {
    SceneObject* player = Objects::FindWithTag("Player");
    if (player == nullptr || !playerclone) {
        return;
    }
    playerPos = player->GetTransform().Position();
    Objects::Destroy(*player);
    // The copy gets a fixed rotation; the old ball's is not carried over.
    Objects::Spawn(playerclone, playerPos, Quat(1.0f, 0.0f, 0.0f, 0.0f));
}
