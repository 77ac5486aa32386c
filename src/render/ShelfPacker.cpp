/*
 * A cursor moves right along the current shelf and, once a width no longer fits, down below that
 * shelf's tallest rectangle, never back.
 */
#include "render/ShelfPacker.h"

#include <algorithm>

std::optional<ShelfPacker::Spot> ShelfPacker::Place(int width, int height) {
    if (width <= 0 || height <= 0 || width > size || height > size) {
        return std::nullopt;
    }
    if (x + width > size) {
        y += shelfHeight;
        x = 0;
        shelfHeight = 0;
    }
    if (y + height > size) {
        return std::nullopt;
    }
    const Spot spot{x, y};
    x += width;
    shelfHeight = std::max(shelfHeight, height);
    return spot;
}
