#pragma once
// GL textures of the registered sprites, uploaded once each (premultiplied, mipmapped).
#include <GLES3/gl3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct SpriteImage;

class SpriteCache {
public:
    SpriteCache() = default;
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // The texture of the named sprite; 0 when no sprite has the name.
    GLuint Texture(std::string_view name);

private:
    struct Entry {
        std::string name;
        // The picture uploaded; a sprite registered again under the name is uploaded again.
        const uint8_t* pixels = nullptr;
        GLuint texture = 0;
    };
    static GLuint Upload(const SpriteImage& image, std::vector<uint8_t>& staging);

    std::vector<Entry> entries;
    std::vector<uint8_t> staging;
};
