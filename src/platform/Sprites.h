#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Sprite pictures by name: straight-alpha RGBA8 rows from the top. Images name them; the
// renderer uploads each once. Made in code at start-up.
struct SpriteImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    // Texels on each side that a sliced image keeps unstretched (see Image::border).
    int border = 0;
    // Set by Register, new each time: a name registered again is a new picture.
    uint64_t serial = 0;
};
// Paints a registered picture again, the same pixels, once they have been let go.
using SpriteRepaint = std::function<SpriteImage()>;
namespace Sprites {
void Register(const std::string& name, SpriteImage image, SpriteRepaint repaint = {});
// Null when no sprite has the name. Its pixels are empty once let go (see Release).
const SpriteImage* Find(std::string_view name);
// As Find, with pixels let go painted again.
const SpriteImage* Painted(std::string_view name);
// Lets the pixels go where they can be painted again: the renderer keeps its own copy.
void Release(std::string_view name);
} // namespace Sprites
