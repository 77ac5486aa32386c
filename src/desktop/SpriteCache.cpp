#include "desktop/SpriteCache.h"

#include "desktop/TextureUpload.h"
#include "platform/Ui.h"

SpriteCache::~SpriteCache() {
    for (const Entry& e : entries) {
        glDeleteTextures(1, &e.texture);
    }
}

GLuint SpriteCache::Texture(std::string_view name) {
    const SpriteImage* image = Sprites::Find(name);
    if (image == nullptr || image->width <= 0 || image->height <= 0 ||
        image->rgba.size() < size_t(image->width) * size_t(image->height) * 4) {
        return 0;
    }
    for (Entry& e : entries) {
        if (e.name == name) {
            if (e.pixels != image->rgba.data()) {
                glDeleteTextures(1, &e.texture);
                e.texture = Upload(*image, staging);
                e.pixels = image->rgba.data();
            }
            return e.texture;
        }
    }
    entries.push_back({std::string(name), image->rgba.data(), Upload(*image, staging)});
    return entries.back().texture;
}

GLuint SpriteCache::Upload(const SpriteImage& image, std::vector<uint8_t>& staging) {
    return TextureUpload::Premultiplied(image.rgba.data(), image.width, image.height,
                                        image.width * 4, true, staging);
}
