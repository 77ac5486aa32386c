/*
 * Marks the owner as kept before loading MainScene, so the load spares it.
 */
#include "screens/DontDestroy.h"

void DontDestroy::OnCreate() {
    Objects::KeepAcrossLoads(Owner());
    Scenes::Load("MainScene");
}
