/*
 * Paints in resumable steps: index and row remember the position between calls, and row 0 means a
 * fresh blank is needed.
 */
#include "scenes/SpritePainting.h"

#include "scenes/Sprites.h"

#include <algorithm>

bool SpritePainting::PaintSome(int rows) {
    if (index >= SpriteCount()) {
        return false;
    }
    if (row == 0) {
        image = BlankSprite(index);
    }
    // Stops at the picture's end, so one call never spans two pictures.
    const int to = std::min(image.height, row + rows);
    PaintSpriteRows(index, image, row, to);
    row = to;
    if (row == image.height) {
        RegisterSprite(index, std::move(image));
        ++index;
        row = 0;
    }
    return index < SpriteCount();
}
