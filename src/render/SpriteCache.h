#pragma once
// The registered sprites in one mipmapped texture (premultiplied), each placed on first use.
// Every sprite is surrounded by a copy of its own edge pixels, so its smaller mip levels look
// as they would in a texture of its own with clamped edges. Each sprite's block is aligned to
// its smallest level and its levels are made here: the driver's mipmap generation renders the
// whole texture, and a software driver spends a tenth of a second on it at start-up.
#include "render/SkylinePacker.h"

#include <GLES3/gl3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct SpriteImage;

class SpriteCache {
public:
    // A sprite's part of the texture; v counts from the top row of the picture.
    struct Region {
        float u0 = 0.0f;
        float v0 = 0.0f;
        float u1 = 0.0f;
        float v1 = 0.0f;
        // The sprite's slicing border, in texture coordinates (the texture is square).
        float border = 0.0f;
    };

    SpriteCache() = default;
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // The named sprite's region; null when no sprite has the name. Places it when new.
    const Region* Find(std::string_view name);
    GLuint Texture() const { return texture; }
    // Counts the times the texture was made again larger, which moves every region.
    uint64_t Generation() const { return generation; }

    // Edge copies around each sprite: enough for this many mip levels.
    static constexpr int padding = 16;
    static constexpr int maxLevel = 4;
    // Blocks are whole multiples of this, so every level of a block starts on a whole texel.
    static constexpr int blockUnit = 1 << maxLevel;

private:
    struct Entry {
        std::string name;
        // The registration placed; a sprite registered again under the name is placed again.
        uint64_t serial = 0;
        Region region;
    };
    bool Place(std::string_view name, Region& out);
    void UploadLevels(int x, int y, int width, int height);
    void Grow();

    std::vector<Entry> entries;
    std::vector<uint8_t> staging;
    std::vector<uint8_t> smaller;
    SkylinePacker packer;
    GLuint texture = 0;
    uint64_t generation = 0;
};
