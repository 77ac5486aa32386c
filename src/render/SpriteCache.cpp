#include "render/SpriteCache.h"

#include "platform/Ui.h"
#include "render/GlState.h"

#include <algorithm>

namespace {
constexpr int firstSize = 1024;
// Rows of a new texture cleared by one upload: a small buffer instead of one the texture's size.
constexpr int clearRows = 64;

bool Valid(const SpriteImage* image) {
    return image != nullptr && image->width > 0 && image->height > 0 &&
           image->rgba.size() >= size_t(image->width) * size_t(image->height) * 4;
}

int RoundUp(int n, int unit) {
    return (n + unit - 1) / unit * unit;
}

// Premultiplied copy on a w x h block, the picture `pad` in from the top left and its edge
// pixels repeated to the block's edges.
void Padded(const SpriteImage& image, int pad, int w, int h, std::vector<uint8_t>& out) {
    out.resize(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        const int sy = std::clamp(y - pad, 0, image.height - 1);
        for (int x = 0; x < w; ++x) {
            const int sx = std::clamp(x - pad, 0, image.width - 1);
            const uint8_t* src = &image.rgba[(size_t(sy) * size_t(image.width) + size_t(sx)) * 4];
            uint8_t* dst = &out[(size_t(y) * size_t(w) + size_t(x)) * 4];
            const unsigned a = src[3];
            dst[0] = uint8_t((src[0] * a + 127) / 255);
            dst[1] = uint8_t((src[1] * a + 127) / 255);
            dst[2] = uint8_t((src[2] * a + 127) / 255);
            dst[3] = uint8_t(a);
        }
    }
}

// The next mip level of a w x h premultiplied picture (both even): each texel the rounded mean
// of the four under it.
void HalfSize(const std::vector<uint8_t>& in, int w, int h, std::vector<uint8_t>& out) {
    const int hw = w / 2;
    const int hh = h / 2;
    out.resize(size_t(hw) * size_t(hh) * 4);
    const size_t row = size_t(w) * 4;
    for (int y = 0; y < hh; ++y) {
        const uint8_t* top = &in[size_t(2 * y) * row];
        const uint8_t* bottom = top + row;
        uint8_t* dst = &out[size_t(y) * size_t(hw) * 4];
        for (int x = 0; x < hw * 4; ++x) {
            const size_t i = size_t(x / 4) * 8 + size_t(x % 4);
            dst[x] = uint8_t((top[i] + top[i + 4] + bottom[i] + bottom[i + 4] + 2) / 4);
        }
    }
}
} // namespace

SpriteCache::~SpriteCache() {
    glDeleteTextures(1, &texture);
}

const SpriteCache::Region* SpriteCache::Find(std::string_view name) {
    const SpriteImage* image = Sprites::Find(name);
    if (image == nullptr) {
        return nullptr;
    }
    auto found = std::find_if(entries.begin(), entries.end(),
                              [name](const Entry& e) { return e.name == name; });
    if (found != entries.end() && found->serial == image->serial) {
        return &found->region;
    }
    if (!Valid(Sprites::Painted(name))) {
        return nullptr;
    }
    // Registered again: placed anew, the old block left unused.
    if (found != entries.end()) {
        entries.erase(found);
    }
    Region region;
    while (!Place(name, region)) {
        if (packer.Width() >= 8192) {
            return nullptr;
        }
        Grow();
    }
    entries.push_back({std::string(name), image->serial, region});
    return &entries.back().region;
}

// Uploads the named picture; its pixels are let go once copied, as the texture holds them.
bool SpriteCache::Place(std::string_view name, Region& out) {
    const SpriteImage* image = Sprites::Painted(name);
    if (texture == 0 || !Valid(image)) {
        return false;
    }
    const int w = RoundUp(image->width + 2 * padding, blockUnit);
    const int h = RoundUp(image->height + 2 * padding, blockUnit);
    const auto spot = packer.Place(w, h);
    if (!spot) {
        return false;
    }
    Padded(*image, padding, w, h, staging);
    const float size = float(packer.Width());
    out = {float(spot->x + padding) / size, float(spot->y + padding) / size,
           float(spot->x + padding + image->width) / size,
           float(spot->y + padding + image->height) / size, float(image->border) / size};
    Sprites::Release(name);
    UploadLevels(spot->x, spot->y, w, h);
    return true;
}

// Every level of the block in `staging`, the picture at level 0 of (x, y).
void SpriteCache::UploadLevels(int x, int y, int width, int height) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int level = 0;; ++level) {
        glTexSubImage2D(GL_TEXTURE_2D, level, x >> level, y >> level, width >> level,
                        height >> level, GL_RGBA, GL_UNSIGNED_BYTE, staging.data());
        if (level == maxLevel) {
            return;
        }
        HalfSize(staging, width >> level, height >> level, smaller);
        staging.swap(smaller);
    }
}

// A texture twice the size (the first one at the start), and every known sprite placed in it.
void SpriteCache::Grow() {
    const int size = texture == 0 ? firstSize : packer.Width() * 2;
    generation += texture == 0 ? 0 : 1;
    glDeleteTextures(1, &texture);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexStorage2D(GL_TEXTURE_2D, maxLevel + 1, GL_RGBA8, size, size);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, maxLevel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Transparent where nothing is placed, on every level.
    if (!kNewTexturesZeroed) {
        staging.assign(size_t(size) * size_t(clearRows) * 4, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (int level = 0; level <= maxLevel; ++level) {
            const int side = size >> level;
            for (int y = 0; y < side; y += clearRows) {
                glTexSubImage2D(GL_TEXTURE_2D, level, 0, y, side, std::min(clearRows, side - y),
                                GL_RGBA, GL_UNSIGNED_BYTE, staging.data());
            }
        }
    }
    packer = SkylinePacker(size, size);
    for (Entry& e : entries) {
        const SpriteImage* image = Sprites::Find(e.name);
        const bool placed = image != nullptr && Place(e.name, e.region);
        e.serial = placed ? image->serial : 0;
    }
}
