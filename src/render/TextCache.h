#pragma once
// Laid-out strings: for each distinct (text, pixel size, weight, wrap width, alignment), where
// its glyphs go and where they are in the glyph atlas. A changed string is a new layout of
// glyphs the atlas mostly has already; nothing is uploaded for it. Layouts unused for a while
// are dropped, and their room serves the next new string.
#include "platform/Ui.h"
#include "render/GlyphAtlas.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
    // One glyph's cell: position from the block's top left, in pixels, and its atlas texels.
    struct Placed {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        int atlasX = 0;
        int atlasY = 0;
    };
    struct Layout {
        std::vector<Placed> glyphs;
        int width = 0;
        int height = 0;
    };

    // Null when the text is empty or no font could be opened. The pointer is good until the
    // next call.
    const Layout* Get(const Key& key);
    // Once a frame: layouts unused for `unusedFrames` frames are freed.
    void EndFrame();
    GlyphAtlas& Atlas() { return atlas; }

    static constexpr int64_t unusedFrames = 120;

private:
    // An empty text: a freed entry.
    struct Entry {
        std::string text;
        int pixelSize = 0;
        bool bold = false;
        int wrapWidth = 0;
        TextAlign align = TextAlign::Center;
        Layout layout;
        int64_t lastUsed = 0;
        uint64_t generation = 0;
    };
    // Glyphs a new entry has room for from the start (a score, a label).
    static constexpr size_t glyphRoom = 32;

    std::vector<Entry>::iterator Recycled();
    bool Lay(const Key& key, Layout& out);
    int Width(std::string_view text);
    void Lines(const Key& key);

    GlyphAtlas atlas;
    std::vector<Entry> entries;
    // Scratch: the lines of the text being laid out.
    std::vector<std::string_view> lines;
    int64_t frame = 0;
};
