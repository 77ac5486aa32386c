#pragma once
// Glyphs rendered by SDL_ttf (DejaVu Sans) into one single-channel texture of coverage, each
// (code point, pixel size, weight) once, when first needed. When the texture is full it starts
// over empty and its generation moves on; whatever kept glyph places must then ask again. It
// starts with half its rows, which hold what most screens show, and starts over with all of
// them the first time it fills up.
#include "render/SkylinePacker.h"

#include <GLES3/gl3.h>

#include <cstdint>
#include <utility>
#include <vector>

// SDL_ttf's own tag name.
typedef struct _TTF_Font TTF_Font; // NOLINT(bugprone-reserved-identifier)

class GlyphAtlas {
public:
    struct Glyph {
        // The glyph's cell in the texture, in texels (rows from the top).
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        // Cell's left edge relative to the pen position.
        int left = 0;
        int advance = 0;
    };
    struct Metrics {
        int height = 0;
        int lineSkip = 0;
    };

    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // False when no font could be opened (texts are then not drawn).
    bool SetFont(int pixelSize, bool bold);
    // Of the font last set.
    Metrics FontMetrics() const;
    const Glyph& Find(uint32_t codePoint);
    int Kerning(uint32_t previous, uint32_t codePoint) const;

    GLuint Texture() const { return texture; }
    int Width() const { return packer.Width(); }
    int Height() const { return packer.Height(); }
    uint64_t Generation() const { return generation; }

    static constexpr int width = 2048;
    static constexpr int firstHeight = width / 2;
    static constexpr size_t keptGlyphs = 1024;

private:
    TTF_Font* Font(bool bold);
    Glyph Render(uint32_t codePoint);
    // A new texture of `rows`, for a start over with more room.
    void Allocate(int rows);
    // Empty at the current size, in a new generation.
    void Clear();

    // By key, sorted; its room is made once, so that a glyph first needed mid-run (a new digit
    // of the score) allocates nothing.
    std::vector<std::pair<uint64_t, Glyph>> glyphs;
    std::vector<uint8_t> staging;
    SkylinePacker packer;
    GLuint texture = 0;
    uint64_t generation = 0;
    TTF_Font* regular = nullptr;
    TTF_Font* boldFont = nullptr;
    TTF_Font* current = nullptr;
    int currentSize = 0;
    bool currentBold = false;
    bool ttfReady = false;
    bool fontsTried = false;
};
