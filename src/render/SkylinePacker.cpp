#include "render/SkylinePacker.h"

#include <algorithm>

namespace {
// Room for the runs a full glyph atlas makes, so that a glyph placed mid-run allocates nothing.
constexpr size_t runRoom = 1024;
} // namespace

void SkylinePacker::Reset(int newSize) {
    size = newSize;
    runs.reserve(runRoom);
    runs.clear();
    if (size > 0) {
        runs.push_back({0, size, 0});
    }
}

int SkylinePacker::TopAt(size_t first, int width) const {
    if (runs[first].x + width > size) {
        return -1;
    }
    int top = 0;
    for (size_t i = first; i < runs.size() && runs[i].x < runs[first].x + width; ++i) {
        top = std::max(top, runs[i].top);
    }
    return top;
}

std::optional<SkylinePacker::Spot> SkylinePacker::Place(int width, int height) {
    if (width <= 0 || height <= 0 || width > size || height > size) {
        return std::nullopt;
    }
    std::optional<Spot> best;
    for (size_t i = 0; i < runs.size(); ++i) {
        const int top = TopAt(i, width);
        if (top < 0) {
            break;
        }
        if (top + height <= size && (!best || top < best->y)) {
            best = Spot{runs[i].x, top};
        }
    }
    if (best) {
        Raise(best->x, width, best->y + height);
    }
    return best;
}

// The runs under [x, x + width) become one at `top`; neighbours of the same height join it.
void SkylinePacker::Raise(int x, int width, int top) {
    const int end = x + width;
    auto first =
        std::find_if(runs.begin(), runs.end(), [x](const Run& r) { return r.x + r.width > x; });
    auto last = std::find_if(first, runs.end(), [end](const Run& r) { return r.x >= end; });
    // What is left of the first and last runs outside the new one.
    const Run left{first->x, x - first->x, first->top};
    const Run& tail = *(last - 1);
    const Run right{end, tail.x + tail.width - end, tail.top};
    auto at = runs.erase(first, last);
    if (right.width > 0) {
        at = runs.insert(at, right);
    }
    at = runs.insert(at, {x, width, top});
    if (left.width > 0) {
        at = runs.insert(at, left) + 1;
    }
    // Join equal neighbours, so that the runs stay few.
    if (at + 1 != runs.end() && (at + 1)->top == top) {
        at->width += (at + 1)->width;
        runs.erase(at + 1);
    }
    if (at != runs.begin() && (at - 1)->top == top) {
        (at - 1)->width += at->width;
        runs.erase(at);
    }
}
