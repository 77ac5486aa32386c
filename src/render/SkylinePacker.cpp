#include "render/SkylinePacker.h"

#include <algorithm>

SkylinePacker::SkylinePacker(int width, int height) : width(width), height(height) {
    skyline.reserve(size_t(std::max(width, 1)));
    Clear();
}

void SkylinePacker::Clear() {
    skyline.assign(1, Run{0, 0, width});
}

int SkylinePacker::RestingY(size_t first, int w) const {
    const int x = skyline[first].x;
    if (x + w > width) {
        return -1;
    }
    int y = 0;
    for (size_t i = first; i < skyline.size() && skyline[i].x < x + w; ++i) {
        y = std::max(y, skyline[i].y);
    }
    return y;
}

std::optional<SkylinePacker::Spot> SkylinePacker::Place(int w, int h) {
    if (w <= 0 || h <= 0 || w > width || h > height) {
        return std::nullopt;
    }
    std::optional<Spot> best;
    for (size_t i = 0; i < skyline.size(); ++i) {
        const int y = RestingY(i, w);
        if (y < 0) {
            break;
        }
        if (y + h <= height && (!best || y < best->y)) {
            best = Spot{skyline[i].x, y};
        }
    }
    if (best) {
        Raise(best->x, best->y + h, w);
    }
    return best;
}

// The runs under [x, x + w) give way to one at `top`; neighbours of one height merge.
void SkylinePacker::Raise(int x, int top, int w) {
    const int end = x + w;
    // Spots are found at run starts, so one begins at x.
    size_t i = 0;
    while (skyline[i].x < x) {
        ++i;
    }
    size_t last = i;
    while (last < skyline.size() && skyline[last].x + skyline[last].width <= end) {
        ++last;
    }
    // What sticks out past the rectangle's right edge stays at its height.
    if (last < skyline.size() && skyline[last].x < end) {
        skyline[last].width -= end - skyline[last].x;
        skyline[last].x = end;
    }
    skyline.erase(skyline.begin() + std::ptrdiff_t(i), skyline.begin() + std::ptrdiff_t(last));
    skyline.insert(skyline.begin() + std::ptrdiff_t(i), Run{x, top, w});
    if (i + 1 < skyline.size() && skyline[i + 1].y == top) {
        skyline[i].width += skyline[i + 1].width;
        skyline.erase(skyline.begin() + std::ptrdiff_t(i + 1));
    }
    if (i > 0 && skyline[i - 1].y == top) {
        skyline[i - 1].width += skyline[i].width;
        skyline.erase(skyline.begin() + std::ptrdiff_t(i));
    }
}
