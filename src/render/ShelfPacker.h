#pragma once
// Places rectangles in a square texture row by row ("shelves"): each goes right of the last on
// the current shelf, or starts a new shelf under it. Good enough for glyphs and icons, which
// come in few heights.
#include <optional>

class ShelfPacker {
public:
    struct Spot {
        int x = 0;
        int y = 0;
    };
    explicit ShelfPacker(int size = 0) : size(size) {}

    // Where a `width` x `height` rectangle goes; nothing when it does not fit any more.
    std::optional<Spot> Place(int width, int height);
    int Size() const { return size; }

private:
    int size;
    int x = 0;
    int y = 0;
    int shelfHeight = 0;
};
