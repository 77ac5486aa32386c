/*
 * Copies the GL back buffer into memory, then gives single pixels from the copy or writes it as a
 * PNG.
 */
#include "desktop/FrameImage.h"

#include <GLES3/gl3.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

FrameImage FrameImage::ReadBackBuffer(int width, int height) {
    FrameImage image;
    image.width = width;
    image.height = height;
    image.rgba.assign(size_t(width) * size_t(height) * 4, 0);
    // At and WritePng both count on rows that follow each other without padding.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    return image;
}

glm::u8vec4 FrameImage::At(int x, int y) const {
    // A pixel outside the image reads as transparent black.
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return glm::u8vec4(0);
    }
    // In an image 10 wide, pixel (2, 1) starts at byte (1 * 10 + 2) * 4 = 48.
    const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

bool FrameImage::WritePng(const std::string& path) const {
    if (width <= 0 || height <= 0) {
        return false;
    }
    // A negative stride from the last row writes the bottom-up rows top row first.
    const int stride = width * 4;
    const uint8_t* lastRow = rgba.data() + size_t(height - 1) * size_t(stride);
    return stbi_write_png(path.c_str(), width, height, 4, lastRow, -stride) != 0;
}
