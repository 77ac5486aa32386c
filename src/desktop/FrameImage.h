#pragma once
// A frame read back from the GL back buffer, for screenshots and the window tests.
#include "platform/Math.h"

#include <cstdint>
#include <string>
#include <vector>

class FrameImage {
public:
    // Reads the `width` x `height` back buffer of the frame just drawn (before the swap).
    static FrameImage ReadBackBuffer(int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }
    // RGBA 0..255 of a window pixel, origin bottom left (as the input and layout use).
    glm::u8vec4 At(int x, int y) const;
    // PNG with the top row first; false when the file cannot be written.
    bool WritePng(const std::string& path) const;

private:
    int width = 0;
    int height = 0;
    // Rows from the bottom, as GL returns them.
    std::vector<uint8_t> rgba;
};
