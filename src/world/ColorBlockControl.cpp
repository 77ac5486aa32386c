/*
 * Supplies panes from a pool, spawning one when it is empty, and resets position, colours and
 * scale on each handout because a returned pane keeps its old ones.
 */
#include "world/ColorBlockControl.h"

#include "world/BlockUnit.h"

BlockUnit* ColorBlockControl::GetBlock(Vec3 pos, bool isType1, bool isLeft, bool isUp) {
    BlockUnit* unit = GetBlock();
    unit->GetTransform().SetPosition({pos.x, isUp ? 2.4f : -3.0f, pos.z});
    unit->SetColor(isType1);
    // By default (0.12, 1, 1.2) when isLeft, else (1.2, 1, 0.12).
    unit->GetTransform().SetLocalScale(isLeft ? Vec3(width, tall, size) : Vec3(size, tall, width));
    return unit;
}

void ColorBlockControl::SetBlock(BlockUnit* unit) {
    listBlock.push_back(unit);
}

BlockUnit* ColorBlockControl::GetBlock() {
    if (listBlock.empty()) {
        return Objects::Spawn(blockTemplate).Get<BlockUnit>();
    }
    BlockUnit* unit = listBlock.back();
    listBlock.pop_back();
    return unit;
}
