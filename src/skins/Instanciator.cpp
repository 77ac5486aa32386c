/*
 * Notes where the object named "Player" stands before spawning TemplatePlayer, so that the clone
 * cannot be the one found.
 */
#include "skins/Instanciator.h"

void Instanciator::OnFirstFrame() {
    if (SceneObject* player = Objects::FindByName("Player")) {
        playerpos = player->GetTransform().Position();
    }
    if (!TemplatePlayer) {
        return;
    }
    PlayerClone =
        &Objects::Spawn(TemplatePlayer, GetTransform().Position(), Quat(1.0f, 0.0f, 0.0f, 0.0f));
}
