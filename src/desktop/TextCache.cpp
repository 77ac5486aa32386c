/*
 * Turns strings into GL textures with SDL_ttf and keeps them for reuse. Get searches the cached
 * entries and, on a miss, has Render rasterise the string with a font from Font and pass the
 * pixels to TextureUpload. Get stamps an entry with the frame counter that EndFrame advances, and
 * EndFrame deletes entries whose stamp has grown too old. Rendering, EndFrame and the destructor
 * all touch textures, so the GL context must be current for them.
 */
#include "desktop/TextCache.h"

#include "desktop/TextureUpload.h"
#include "platform/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>

namespace {
// The size fonts are opened at; every render sets its own size.
constexpr int openSize = 32;

// Null and empty paths are skipped, so the result of getenv can be passed in unchecked. Null is
// returned when no path opens.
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

// Lines break only between words: a word wider than the rectangle makes the text overflow it
// instead of being cut in two.
bool WordsFit(TTF_Font* font, std::string_view text, int width) {
    std::string word;
    size_t start = 0;
    while (start < text.size()) {
        // With no separator left, find_first_of gives npos and min turns it into the text's end.
        // For "ab cd" the words end at 2 and 5, and start moves to 3 and then 6, which ends the
        // loop.
        const size_t end = std::min(text.find_first_of(" \n", start), text.size());
        word.assign(text.substr(start, end - start));
        int w = 0;
        int h = 0;
        // Repeated separators give empty words, which are skipped; a word that cannot be measured
        // counts as fitting.
        if (!word.empty() && TTF_SizeUTF8(font, word.c_str(), &w, &h) == 0 && w > width) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

int WrappedAlign(TextAlign align) {
    switch (align) {
    case TextAlign::Left:
        return TTF_WRAPPED_ALIGN_LEFT;
    case TextAlign::Right:
        return TTF_WRAPPED_ALIGN_RIGHT;
    case TextAlign::Center:
        break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}
} // namespace

TextCache::TextCache() : ttfReady(TTF_Init() == 0) {}

TextCache::~TextCache() {
    for (const Entry& e : entries) {
        glDeleteTextures(1, &e.rendered.texture);
    }
    // Fonts must be closed while SDL_ttf is still initialised, so this precedes TTF_Quit.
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

TTF_Font* TextCache::Font(bool bold) {
    // The fonts are looked for once, on first use; a failed search is not repeated for later
    // strings.
    if (!fontsTried && ttfReady) {
        fontsTried = true;
        const char* custom = std::getenv("HUEROLL_FONT");
        const char* boldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
        const char* regularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        // Each weight falls back to the other's file. Both may then come from one file, but as
        // separate handles, so each is closed on its own.
        boldFont = OpenFirst({custom, boldPath, regularPath});
        regular = OpenFirst({custom, regularPath, boldPath});
        if (regular == nullptr) {
            Log::Write("text: no font found (set HUEROLL_FONT to a .ttf file); texts are not "
                       "drawn");
        }
    }
    return bold ? boldFont : regular;
}

const TextCache::Rendered* TextCache::Get(const Key& key) {
    if (key.text.empty() || key.pixelSize <= 0) {
        return nullptr;
    }
    for (Entry& e : entries) {
        if (e.pixelSize == key.pixelSize && e.bold == key.bold && e.wrapWidth == key.wrapWidth &&
            e.align == key.align && e.text == key.text) {
            e.lastUsed = frame;
            return &e.rendered;
        }
    }
    // A failed render is not stored, so the same key is tried again on the next call.
    Rendered rendered;
    if (!Render(key, rendered)) {
        return nullptr;
    }
    entries.push_back({std::string(key.text), key.pixelSize, key.bold, key.wrapWidth, key.align,
                       rendered, frame});
    return &entries.back().rendered;
}

bool TextCache::Render(const Key& key, Rendered& out) {
    TTF_Font* font = Font(key.bold);
    if (font == nullptr) {
        return false;
    }
    // The font handle is shared by all sizes, so the size must be set before WordsFit measures
    // with it.
    TTF_SetFontSize(font, key.pixelSize);
    TTF_SetFontWrappedAlign(font, WrappedAlign(key.align));
    const int wrapWidth =
        key.wrapWidth > 0 && WordsFit(font, key.text, key.wrapWidth) ? key.wrapWidth : 0;
    // The string view is not terminated; SDL_ttf wants a C string.
    staging.assign(key.text.begin(), key.text.end());
    staging.push_back('\0');
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended_Wrapped(
        font, reinterpret_cast<const char*>(staging.data()), white, Uint32(wrapWidth));
    if (glyphs == nullptr) {
        return false;
    }
    // RGBA32 means the bytes lie in R, G, B, A order on either endianness, as the upload reads
    // them.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(glyphs);
    if (rgba == nullptr) {
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.texture = TextureUpload::Premultiplied(static_cast<const uint8_t*>(rgba->pixels), rgba->w,
                                               rgba->h, rgba->pitch, false, staging);
    SDL_FreeSurface(rgba);
    return true;
}

void TextCache::EndFrame() {
    ++frame;
    if (frame % 30 != 0) {
        return;
    }
    // An entry last used in frame 9 survives the sweep at 120 (9 is not below 0) and goes at 150
    // (9 is below 30).
    const int64_t oldest = frame - unusedFrames;
    auto stale = [oldest](const Entry& e) { return e.lastUsed < oldest; };
    // Entries do not delete their own textures, so this must happen before they are erased.
    for (const Entry& e : entries) {
        if (stale(e)) {
            glDeleteTextures(1, &e.rendered.texture);
        }
    }
    entries.erase(std::remove_if(entries.begin(), entries.end(), stale), entries.end());
}
