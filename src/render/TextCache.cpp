/*
 * Turns strings into placed glyph cells and keeps the results in a list that is searched from the
 * front. Get finds or takes an entry, and Lay sets the atlas font, splits the text with Lines and
 * walks each line with a pen. Width and Lines measure with whatever font the atlas has set, so
 * they must run after SetFont. Each layout is stamped with the atlas generation it was made under,
 * and a stamp that differs has it laid out again.
 */
#include "render/TextCache.h"

#include <algorithm>

namespace {
// The code point at `i`, moving `i` past it; a malformed byte reads as U+FFFD.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return uint32_t(uint8_t(s[k])); };
    const uint32_t first = byte(i++);
    int extra = 0;
    uint32_t cp = first;
    if (first >= 0xF0 && first < 0xF8) {
        extra = 3;
        cp = first & 0x07;
    } else if (first >= 0xE0) {
        // Bytes from 0xF8 up land here too, turned away by the test above, and count as malformed.
        extra = first < 0xF0 ? 2 : -1;
        cp = first & 0x0F;
    } else if (first >= 0xC0) {
        extra = 1;
        cp = first & 0x1F;
    } else if (first >= 0x80) {
        extra = -1;
    }
    if (extra < 0) {
        return 0xFFFD;
    }
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed but read next as a start of its own:
        // C3 41 gives U+FFFD, then "A".
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) {
            return 0xFFFD;
        }
        // Each further byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

std::string_view TrimEnd(std::string_view s) {
    while (!s.empty() && s.back() == ' ') {
        s.remove_suffix(1);
    }
    return s;
}
} // namespace

int TextCache::Width(std::string_view text) {
    int pen = 0;
    uint32_t previous = 0;
    for (size_t i = 0; i < text.size();) {
        const uint32_t cp = NextCodePoint(text, i);
        pen += atlas.Kerning(previous, cp) + atlas.Find(cp).advance;
        previous = cp;
    }
    return pen;
}

// Lines break only between words: a word wider than the wrap width makes the whole text keep
// to its line breaks (and overflow) instead of being cut in two.
void TextCache::Lines(const Key& key) {
    // The lines are views into the key's text, so they hold only as long as that text does.
    lines.clear();
    int wrap = key.wrapWidth;
    for (size_t start = 0; wrap > 0 && start < key.text.size();) {
        const size_t end = std::min(key.text.find_first_of(" \n", start), key.text.size());
        if (end > start && Width(key.text.substr(start, end - start)) > wrap) {
            wrap = 0;
        }
        start = end + 1;
    }
    // Spaces at the end of a wrapped line take no room.
    const auto trim = [wrap](std::string_view s) { return wrap > 0 ? TrimEnd(s) : s; };
    // With <= a text ending in a line break still gets its last, empty line: "a\n" gives "a" and
    // "".
    for (size_t start = 0; start <= key.text.size();) {
        const size_t end = std::min(key.text.find('\n', start), key.text.size());
        const std::string_view paragraph = key.text.substr(start, end - start);
        size_t lineStart = 0;
        for (size_t word = 0; wrap > 0 && word < paragraph.size();) {
            const size_t wordEnd = std::min(paragraph.find(' ', word), paragraph.size());
            // The first word of a line is never moved down, which would leave an empty line. For
            // "aa bb cc" with room for "aa bb", the test fails at "cc": "aa bb" is pushed and the
            // next line starts at "cc".
            if (word > lineStart &&
                Width(TrimEnd(paragraph.substr(lineStart, wordEnd - lineStart))) > wrap) {
                lines.push_back(TrimEnd(paragraph.substr(lineStart, word - lineStart)));
                lineStart = word;
            }
            word = wordEnd + 1;
        }
        lines.push_back(trim(paragraph.substr(std::min(lineStart, paragraph.size()))));
        start = end + 1;
    }
}

bool TextCache::Lay(const Key& key, Layout& out) {
    if (!atlas.SetFont(key.pixelSize, key.bold)) {
        return false;
    }
    const GlyphAtlas::Metrics metrics = atlas.FontMetrics();
    Lines(key);
    out.glyphs.clear();
    out.width = 0;
    for (const std::string_view line : lines) {
        out.width = std::max(out.width, Width(line));
    }
    // The last line counts in full, the others by their skip: three lines with skip 20 and height
    // 24 make 64. Lines yields at least one line, so the subtraction cannot wrap round.
    out.height = int(lines.size() - 1) * metrics.lineSkip + metrics.height;
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string_view line = lines[n];
        int pen = 0;
        if (key.align == TextAlign::Center) {
            pen = (out.width - Width(line)) / 2;
        } else if (key.align == TextAlign::Right) {
            pen = out.width - Width(line);
        }
        uint32_t previous = 0;
        for (size_t i = 0; i < line.size();) {
            const uint32_t cp = NextCodePoint(line, i);
            pen += atlas.Kerning(previous, cp);
            const GlyphAtlas::Glyph& g = atlas.Find(cp);
            // Spaces and glyphs without a cell get no quad but still move the pen.
            if (g.width > 0 && cp != ' ') {
                out.glyphs.push_back({float(pen + g.left), float(int(n) * metrics.lineSkip),
                                      float(g.width), float(g.height), g.x, g.y});
            }
            pen += g.advance;
            previous = cp;
        }
    }
    return true;
}

const TextCache::Layout* TextCache::Get(const Key& key) {
    if (key.text.empty() || key.pixelSize <= 0) {
        return nullptr;
    }
    auto found = std::find_if(entries.begin(), entries.end(), [&key](const Entry& e) {
        return e.pixelSize == key.pixelSize && e.bold == key.bold && e.wrapWidth == key.wrapWidth &&
               e.align == key.align && e.text == key.text;
    });
    if (found == entries.end()) {
        found = Recycled();
        found->text.assign(key.text);
        found->pixelSize = key.pixelSize;
        found->bold = key.bold;
        found->wrapWidth = key.wrapWidth;
        found->align = key.align;
        found->generation = 0;
    }
    Entry& e = *found;
    e.lastUsed = frame;
    // Laid out again after the atlas started over, also when that happens halfway through.
    for (int attempt = 0; attempt < 2 && e.generation != atlas.Generation(); ++attempt) {
        const uint64_t before = atlas.Generation();
        if (!Lay(key, e.layout)) {
            return nullptr;
        }
        // If the generation goes from 4 to 5 during Lay, cells noted earlier in that pass may
        // point at old texels. The entry is stamped 0 and the second attempt runs; if the atlas
        // starts over in that one too, the caller gets null.
        e.generation = atlas.Generation() == before ? before : 0;
    }
    return e.generation == atlas.Generation() ? &e.layout : nullptr;
}

void TextCache::EndFrame() {
    ++frame;
    // Sweeping on every 30th frame means an entry goes 121 to 150 frames after its last use.
    if (frame % 30 != 0) {
        return;
    }
    const int64_t oldest = frame - unusedFrames;
    for (Entry& e : entries) {
        if (e.lastUsed < oldest) {
            // Get refuses empty texts, so an empty one can mark a free entry without being
            // mistaken for a live one.
            e.text.clear();
            e.layout.glyphs.clear();
        }
    }
}

// A freed entry keeps its room: the next new string takes it over, so that the score's next
// value allocates nothing.
std::vector<TextCache::Entry>::iterator TextCache::Recycled() {
    const auto free =
        std::find_if(entries.begin(), entries.end(), [](const Entry& e) { return e.text.empty(); });
    if (free != entries.end()) {
        return free;
    }
    // Growing the list can move the entries, which ends pointers handed out by Get.
    entries.emplace_back().layout.glyphs.reserve(glyphRoom);
    return entries.end() - 1;
}
