/*
 * Draws the random length given to appended segments and bonus roads.
 */
#include "world/GameDefine.h"

#include "platform/Random.h"

float GameDefine::roadRandSize() {
    return Random::Range(9.5f, 18.0f);
}
