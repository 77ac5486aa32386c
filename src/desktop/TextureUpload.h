#pragma once
// Uploads straight-alpha RGBA8 rows (top row first) as a premultiplied GL texture.
#include <GLES3/gl3.h>

#include <cstdint>
#include <vector>

class TextureUpload {
public:
    // `pitch` is the byte length of one source row. Linear filtering, clamped edges; with
    // `mipmaps` a full chain for minified sprites. `staging` is reused scratch space.
    static GLuint Premultiplied(const uint8_t* rgba, int width, int height, int pitch, bool mipmaps,
                                std::vector<uint8_t>& staging);
};
