#pragma once
// The UI pictures painted and registered a few rows at a time, for a start spread over short
// tasks.
#include "platform/Sprites.h"

#include <cstddef>

class SpritePainting {
public:
    // The next `rows` rows, registering each picture once whole; false once all are.
    bool PaintSome(int rows);

private:
    size_t index = 0;
    int row = 0;
    SpriteImage image;
};
