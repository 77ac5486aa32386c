#pragma once
// Places rectangles in a texture bottom-left first along its skyline: the top edge of what is
// placed so far, kept as runs of one height from left to right. Each rectangle goes where its
// own top would be lowest, so glyphs of many sizes fill the gaps beside taller ones that rows
// of one height ("shelves") leave empty, and an atlas of them needs fewer rows.
#include <optional>
#include <vector>

class SkylinePacker {
public:
    struct Spot {
        int x = 0;
        int y = 0;
    };
    explicit SkylinePacker(int width = 0, int height = 0);

    // Where a `width` x `height` rectangle goes; nothing when it does not fit any more.
    std::optional<Spot> Place(int width, int height);
    // Empty again, at the same size.
    void Clear();
    int Width() const { return width; }
    int Height() const { return height; }

private:
    struct Run {
        int x = 0;
        int y = 0;
        int width = 0;
    };
    // The lowest top a `w` wide rectangle starting at run `first` could rest on, or -1 when it
    // runs past the right edge.
    int RestingY(size_t first, int w) const;
    void Raise(int x, int y, int w);

    int width;
    int height;
    // Every run is at least a texel wide, so there are never more than `width` of them: their
    // room is made once, and placing allocates nothing.
    std::vector<Run> skyline;
};
