#pragma once
// Textures of rendered strings (SDL_ttf, DejaVu Sans): each distinct (text, pixel size, weight,
// wrap width, alignment) is rendered once and dropped after it has gone unused for a while.
#include "platform/Ui.h"

#include <GLES3/gl3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// SDL_ttf's own tag name.
typedef struct _TTF_Font TTF_Font; // NOLINT(bugprone-reserved-identifier)

class TextCache {
public:
    struct Key {
        std::string_view text;
        int pixelSize = 0;
        bool bold = false;
        // Lines wrap at this width in pixels; 0: only at line breaks.
        int wrapWidth = 0;
        TextAlign align = TextAlign::Center;
    };
    // White glyphs with coverage in alpha (premultiplied), rows from the top.
    struct Rendered {
        GLuint texture = 0;
        int width = 0;
        int height = 0;
    };

    TextCache();
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Null when the text is empty or no font could be opened. The pointer is good until the
    // next call.
    const Rendered* Get(const Key& key);
    // Once a frame: entries unused for `unusedFrames` frames are freed.
    void EndFrame();

    static constexpr int64_t unusedFrames = 120;

private:
    struct Entry {
        std::string text;
        int pixelSize = 0;
        bool bold = false;
        int wrapWidth = 0;
        TextAlign align = TextAlign::Center;
        Rendered rendered;
        int64_t lastUsed = 0;
    };
    TTF_Font* Font(bool bold);
    bool Render(const Key& key, Rendered& out);

    std::vector<Entry> entries;
    std::vector<uint8_t> staging;
    TTF_Font* regular = nullptr;
    TTF_Font* boldFont = nullptr;
    bool ttfReady = false;
    bool fontsTried = false;
    int64_t frame = 0;
};
