#pragma once
#include <cstdint>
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
};
namespace Sprites {
void Register(const std::string& name, SpriteImage image);
// Null when no sprite has the name.
const SpriteImage* Find(std::string_view name);
} // namespace Sprites
