/*
 * Packs sprites into one square atlas texture with premultiplied colour and hands out their
 * texture coordinates. Find returns a known region or places the image, and when there is no room
 * Grow replaces the texture with a larger one and places the known sprites again. Placing marks
 * the mipmaps stale and Texture rebuilds them, so call Find for a sprite before Texture: a texture
 * name fetched earlier may have been deleted by growth.
 */
#include "desktop/SpriteCache.h"

#include "platform/Ui.h"

#include <algorithm>

namespace {
constexpr int firstSize = 1024;
// Rows of a new texture cleared by one upload: a small buffer instead of one the texture's size.
constexpr int clearRows = 64;

bool Valid(const SpriteImage* image) {
    // The sizes are widened before multiplying so that a large image cannot overflow int.
    return image != nullptr && image->width > 0 && image->height > 0 &&
           image->rgba.size() >= size_t(image->width) * size_t(image->height) * 4;
}

// Premultiplied copy with the edge pixels repeated `pad` deep on every side.
void Padded(const SpriteImage& image, int pad, std::vector<uint8_t>& out) {
    const int w = image.width + 2 * pad;
    const int h = image.height + 2 * pad;
    out.resize(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        // Clamping repeats the border, so filtering at a sprite's edge blends with its own colour
        // and not a neighbour's. With pad 2 and height 10, rows 0 to 2 read source row 0 and rows
        // 11 to 13 read row 9.
        const int sy = std::clamp(y - pad, 0, image.height - 1);
        for (int x = 0; x < w; ++x) {
            const int sx = std::clamp(x - pad, 0, image.width - 1);
            const uint8_t* src = &image.rgba[(size_t(sy) * size_t(image.width) + size_t(sx)) * 4];
            uint8_t* dst = &out[(size_t(y) * size_t(w) + size_t(x)) * 4];
            const unsigned a = src[3];
            // Adding 127 rounds to nearest: colour 200 at alpha 200 gives 40127 / 255 = 157, where
            // plain division would give 156.
            dst[0] = uint8_t((src[0] * a + 127) / 255);
            dst[1] = uint8_t((src[1] * a + 127) / 255);
            dst[2] = uint8_t((src[2] * a + 127) / 255);
            dst[3] = uint8_t(a);
        }
    }
}
} // namespace

SpriteCache::~SpriteCache() {
    glDeleteTextures(1, &texture);
}

const SpriteCache::Region* SpriteCache::Find(std::string_view name) {
    const SpriteImage* image = Sprites::Find(name);
    if (!Valid(image)) {
        return nullptr;
    }
    auto found = std::find_if(entries.begin(), entries.end(),
                              [name](const Entry& e) { return e.name == name; });
    // The pixel address stands for the image's content: a name whose image now has another buffer
    // is placed anew.
    if (found != entries.end() && found->pixels == image->rgba.data()) {
        return &found->region;
    }
    Region region;
    // Without a texture Place fails, so the first sprite makes Grow create the 1024 atlas. Later
    // failures double it up to 8192, after which a sprite that does not fit yields nullptr.
    while (!Place(*image, region)) {
        if (packer.Size() >= 8192) {
            return nullptr;
        }
        Grow();
    }
    if (found == entries.end()) {
        entries.push_back({std::string(name), image->rgba.data(), region});
        return &entries.back().region;
    }
    found->pixels = image->rgba.data();
    found->region = region;
    return &found->region;
}

bool SpriteCache::Place(const SpriteImage& image, Region& out) {
    if (texture == 0) {
        return false;
    }
    const auto spot = packer.Place(image.width + 2 * padding, image.height + 2 * padding);
    if (!spot) {
        return false;
    }
    Padded(image, padding, staging);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, spot->x, spot->y, image.width + 2 * padding,
                    image.height + 2 * padding, GL_RGBA, GL_UNSIGNED_BYTE, staging.data());
    const float size = float(packer.Size());
    // The region leaves out the padding and is a fraction of the atlas size, so a sprite 64 wide
    // spans 0.0625 of a 1024 atlas. Growth changes that fraction, which is why Grow refreshes each
    // region it places.
    out = {float(spot->x + padding) / size, float(spot->y + padding) / size,
           float(spot->x + padding + image.width) / size,
           float(spot->y + padding + image.height) / size};
    mipsStale = true;
    return true;
}

// A texture twice the size (the first one at the start), and every known sprite placed in it.
void SpriteCache::Grow() {
    const int size = texture == 0 ? firstSize : packer.Size() * 2;
    glDeleteTextures(1, &texture);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexStorage2D(GL_TEXTURE_2D, maxLevel + 1, GL_RGBA8, size, size);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, maxLevel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Transparent where nothing is placed.
    staging.assign(size_t(size) * size_t(clearRows) * 4, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // New storage has undefined content. This must finish before sprites are placed, since Place
    // reuses `staging` and writes into the same texture.
    for (int y = 0; y < size; y += clearRows) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, size, std::min(clearRows, size - y), GL_RGBA,
                        GL_UNSIGNED_BYTE, staging.data());
    }
    packer = ShelfPacker(size);
    for (Entry& e : entries) {
        const SpriteImage* image = Sprites::Find(e.name);
        if (Valid(image) && Place(*image, e.region)) {
            e.pixels = image->rgba.data();
        } else {
            // Null never matches a valid image's pixels, so the next Find tries to place this
            // sprite again instead of returning its outdated region.
            e.pixels = nullptr;
        }
    }
}

GLuint SpriteCache::Texture() {
    // Waiting until the texture is asked for lets many placements share one mipmap rebuild.
    if (mipsStale) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glGenerateMipmap(GL_TEXTURE_2D);
        mipsStale = false;
    }
    return texture;
}
