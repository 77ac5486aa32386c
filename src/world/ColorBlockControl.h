#pragma once
#include "platform/Engine.h"
#include "platform/Math.h"

#include <vector>

class BlockUnit;

// The glass pool. Hands out panes placed, sized and coloured; takes them back as they are.
class ColorBlockControl : public Behaviour {
public:
    const char* ClassName() const override { return "ColorBlockControl"; }

    // Only x and z of `pos` are used. `isLeft`: the road runs along x. `isUp`: shown at 2.4,
    // else waiting hidden at -3.0.
    BlockUnit* GetBlock(Vec3 pos, bool isType1, bool isLeft, bool isUp);
    // The pane is neither moved nor hidden here.
    void SetBlock(BlockUnit* unit);

    Template blockTemplate;
    // Idle panes; the last returned is handed out first.
    std::vector<BlockUnit*> listBlock;
    // Vertical scale.
    float tall = 1.0f;
    // Thickness along the road.
    float width = 0.12f;
    // Extent across the road.
    float size = 1.2f;

private:
    BlockUnit* GetBlock();
};
