#pragma once
// Places rectangles in a square texture by its skyline: the top edge of what is placed, kept as
// runs of equal height. Each rectangle goes where its top ends lowest (leftmost of those), so
// short glyphs fill in beside tall ones instead of under a shelf as high as the tallest.
#include <optional>
#include <vector>

class SkylinePacker {
public:
    struct Spot {
        int x = 0;
        int y = 0;
    };
    explicit SkylinePacker(int size = 0) { Reset(size); }

    // Empty, `size` texels a side; the runs keep their room.
    void Reset(int size);
    // Where a `width` x `height` rectangle goes; nothing when it does not fit any more.
    std::optional<Spot> Place(int width, int height);
    int Size() const { return size; }

private:
    struct Run {
        int x = 0;
        int width = 0;
        // The lowest free row over the run.
        int top = 0;
    };
    // The lowest top of a rectangle `width` wide starting at run `first`, or -1.
    int TopAt(size_t first, int width) const;
    void Raise(int x, int width, int top);

    int size = 0;
    // Left to right, covering the width.
    std::vector<Run> runs;
};
