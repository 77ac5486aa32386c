#pragma once
// The UI pictures, drawn in code: white shapes on transparent (tinted by Image.color), with
// antialiased edges. Icons are 128 x 128; "panel", "circle", "ring" and "edge_glow" 256 x 256;
// "bar" 256 x 64. "edge_glow" is a frame, sliced with a 96-texel border and an empty middle.
// Registered once at start-up, before any screen is shown.
#include "platform/Sprites.h"

#include <string>
#include <utility>
#include <vector>

using PaintedSprites = std::vector<std::pair<std::string, SpriteImage>>;

// Every picture, painted; touches nothing shared, so it may run on any thread (a window build
// paints while the window opens).
PaintedSprites PaintSprites();
void RegisterSprites(PaintedSprites painted);
// Paints and registers.
void RegisterSprites();
size_t SpriteCount();
// A picture by its index (0 to SpriteCount() - 1) row by row, for a start spread over short
// tasks: its name; its image unpainted (sized, white); rows [from, to) of it painted.
const char* SpriteName(size_t index);
SpriteImage BlankSprite(size_t index);
void PaintSpriteRows(size_t index, SpriteImage& image, int from, int to);
SpriteImage PaintSprite(size_t index);
// Registers a painted picture with the means to paint it again once the renderer lets it go.
void RegisterSprite(size_t index, SpriteImage image);
