/*
 * Turns code points into cells of a coverage texture on demand. SetFont picks the font and size
 * that FontMetrics, Kerning and Find then work with, so it must have succeeded first. Find looks
 * the glyph up in a sorted table and, on a miss, has Render rasterise it, pack it and upload it.
 * Running out of room clears table, packer and texture together, which is why Find compares
 * generations around Render.
 */
#include "render/GlyphAtlas.h"
#include "render/GlState.h"

#include "platform/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

namespace {
// The size fonts are opened at; every use sets its own size.
constexpr int openSize = 32;
// Empty texels around each cell, so filtering never reaches a neighbour.
constexpr int gap = 1;

TTF_Font* OpenFirst(std::initializer_list<const char*> paths) {
    for (const char* path : paths) {
        if (path != nullptr && *path != '\0') {
            if (TTF_Font* font = TTF_OpenFont(path, openSize)) {
                return font;
            }
        }
    }
    return nullptr;
}

// Rows cleared by one upload.
constexpr int clearRows = 64;

// The code point fills the high 32 bits, the size sits above bit 0 and the weight is bit 0: code
// point 65 at size 24 in bold gives 65 << 32 | 49. A negative size would spill into the code
// point.
uint64_t KeyOf(uint32_t codePoint, int pixelSize, bool bold) {
    return (uint64_t(codePoint) << 32) | (uint64_t(pixelSize) << 1) | (bold ? 1u : 0u);
}
} // namespace

GlyphAtlas::GlyphAtlas() : ttfReady(TTF_Init() == 0) {
    glyphs.reserve(keptGlyphs);
    Allocate(firstHeight);
    Clear();
}

// Storage from glTexStorage2D cannot be resized, so more rows mean a new texture and the old
// contents are lost. Clear must follow, as the glyph table still points at the old cells.
void GlyphAtlas::Allocate(int rows) {
    glDeleteTextures(1, &texture);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_R8, width, rows);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    packer = SkylinePacker(width, rows);
}

GlyphAtlas::~GlyphAtlas() {
    glDeleteTextures(1, &texture);
    if (regular != nullptr) {
        TTF_CloseFont(regular);
    }
    if (boldFont != nullptr) {
        TTF_CloseFont(boldFont);
    }
    if (ttfReady) {
        TTF_Quit();
    }
}

void GlyphAtlas::Clear() {
    glyphs.clear();
    packer.Clear();
    const int rows = packer.Height();
    // Zero coverage in the gaps, which filtering at a cell's edge reads; a few rows an upload,
    // from a small buffer rather than one the texture's size.
    // The first time, new storage may be zero already.
    if (generation > 0 || !kNewTexturesZeroed) {
        staging.assign(size_t(width) * size_t(clearRows), 0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (int y = 0; y < rows; y += clearRows) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, width, std::min(clearRows, rows - y), GL_RED,
                            GL_UNSIGNED_BYTE, staging.data());
        }
    }
    ++generation;
}

// Fonts are looked for once, at first use, and a failure is not retried. Each weight falls back to
// the other's file, so one installed font serves both.
TTF_Font* GlyphAtlas::Font(bool bold) {
    if (!fontsTried && ttfReady) {
        fontsTried = true;
        const char* custom = std::getenv("HUEROLL_FONT");
        const char* boldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
        const char* regularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        boldFont = OpenFirst({custom, boldPath, regularPath});
        regular = OpenFirst({custom, regularPath, boldPath});
        if (regular == nullptr) {
            Log::Write("text: no font found (set HUEROLL_FONT to a .ttf file); texts are not "
                       "drawn");
        }
    }
    return bold ? boldFont : regular;
}

bool GlyphAtlas::SetFont(int pixelSize, bool bold) {
    TTF_Font* font = Font(bold);
    if (font == nullptr) {
        return false;
    }
    // Only the last font's size is remembered, so switching weight sets the size again even when
    // it is unchanged.
    if (font != current || pixelSize != currentSize) {
        TTF_SetFontSize(font, pixelSize);
    }
    current = font;
    currentSize = pixelSize;
    currentBold = bold;
    return true;
}

GlyphAtlas::Metrics GlyphAtlas::FontMetrics() const {
    return {TTF_FontHeight(current), TTF_FontLineSkip(current)};
}

int GlyphAtlas::Kerning(uint32_t previous, uint32_t codePoint) const {
    return previous == 0 ? 0 : TTF_GetFontKerningSizeGlyphs32(current, previous, codePoint);
}

// The reference points into the table: a later call that adds a glyph can move or drop the entry,
// so copy what must outlast it.
const GlyphAtlas::Glyph& GlyphAtlas::Find(uint32_t codePoint) {
    const uint64_t key = KeyOf(codePoint, currentSize, currentBold);
    auto at = std::lower_bound(glyphs.begin(), glyphs.end(), key,
                               [](const auto& entry, uint64_t k) { return entry.first < k; });
    if (at != glyphs.end() && at->first == key) {
        return at->second;
    }
    const uint64_t before = generation;
    const Glyph glyph = Render(codePoint);
    if (generation != before) {
        // The atlas started over while placing it: the table is empty now.
        at = glyphs.begin();
    }
    return glyphs.insert(at, {key, glyph})->second;
}

// On failure the glyph comes back with a zero-sized cell and whatever advance was read. Find
// stores that too, so it is not tried again until the atlas starts over.
GlyphAtlas::Glyph GlyphAtlas::Render(uint32_t codePoint) {
    Glyph glyph;
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    if (TTF_GlyphMetrics32(current, codePoint, &minX, &maxX, &minY, &maxY, &glyph.advance) != 0) {
        return glyph;
    }
    // The rendered cell is a line high; its pen origin sits where a string would put it.
    glyph.left = std::min(0, minX);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(current, codePoint, white);
    if (rendered == nullptr) {
        return glyph;
    }
    // RGBA32 fixes the byte order on every platform, so coverage is the fourth byte of each pixel.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (rgba == nullptr) {
        return glyph;
    }
    auto spot = packer.Place(rgba->w + gap, rgba->h + gap);
    // The first time, 1024 rows are fewer than 2048 and the texture grows; later only the contents
    // go. A cell too big even for the empty atlas stays unplaced but keeps its advance.
    if (!spot) {
        // Full: start again with only what is asked for from now on, with all the rows.
        if (packer.Height() < width) {
            Allocate(width);
        }
        Clear();
        spot = packer.Place(rgba->w + gap, rgba->h + gap);
    }
    if (spot) {
        // Filled only after placing, because Clear uses the same buffer for its zeroes.
        staging.resize(size_t(rgba->w) * size_t(rgba->h));
        for (int y = 0; y < rgba->h; ++y) {
            // Rows are stepped by pitch, which may exceed four bytes times the width.
            const auto* row =
                static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
            for (int x = 0; x < rgba->w; ++x) {
                staging[size_t(y) * size_t(rgba->w) + size_t(x)] = row[x * 4 + 3];
            }
        }
        glBindTexture(GL_TEXTURE_2D, texture);
        // Rows are packed without padding; at GL's default alignment of 4, a cell 13 wide would be
        // read 16 bytes a row and come out skewed.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, spot->x, spot->y, rgba->w, rgba->h, GL_RED,
                        GL_UNSIGNED_BYTE, staging.data());
        glyph.x = spot->x;
        glyph.y = spot->y;
        glyph.width = rgba->w;
        glyph.height = rgba->h;
    }
    SDL_FreeSurface(rgba);
    return glyph;
}
