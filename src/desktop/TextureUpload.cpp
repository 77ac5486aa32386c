/*
 * Copies the source rows into tightly packed scratch memory, multiplying colour by alpha on the
 * way, and uploads the result as a new texture that the caller must delete. The texture stays
 * bound on the active unit.
 */
#include "desktop/TextureUpload.h"

#include <cstddef>

GLuint TextureUpload::Premultiplied(const uint8_t* rgba, int width, int height, int pitch,
                                    bool mipmaps, std::vector<uint8_t>& staging) {
    staging.resize(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = rgba + size_t(y) * size_t(pitch);
        uint8_t* dst = staging.data() + size_t(y) * size_t(width) * 4;
        for (int x = 0; x < width; ++x, src += 4, dst += 4) {
            const unsigned a = src[3];
            // Adding 127 rounds to nearest: 201 at alpha 128 gives 25855 / 255 = 101, where plain
            // division would give 100.
            dst[0] = uint8_t((src[0] * a + 127) / 255);
            dst[1] = uint8_t((src[1] * a + 127) / 255);
            dst[2] = uint8_t((src[2] * a + 127) / 255);
            dst[3] = uint8_t(a);
        }
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 staging.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        // GL's default minifying filter expects mipmaps; without this the single-level texture
        // would be incomplete and not sample properly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    return texture;
}
