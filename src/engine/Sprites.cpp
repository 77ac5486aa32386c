/*
 * Keeps sprite images by name in one process-wide table, where pixels can be dropped and made
 * again. Release frees the pixels of an image registered with a repaint function, and Painted
 * calls that function when it finds them empty. Find gives the image as it stands, perhaps without
 * pixels.
 */
#include "platform/Sprites.h"

#include <map>

namespace {
struct Registered {
    SpriteImage image;
    SpriteRepaint repaint;
};
std::map<std::string, Registered, std::less<>>& SpriteTable() {
    static std::map<std::string, Registered, std::less<>> table;
    return table;
}
Registered* Lookup(std::string_view name) {
    auto& table = SpriteTable();
    auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}
} // namespace

namespace Sprites {
void Register(const std::string& name, SpriteImage image, SpriteRepaint repaint) {
    static uint64_t serials = 0;
    // A name registered again gets a new serial, which tells the new image from the one it
    // replaces.
    image.serial = ++serials;
    SpriteTable()[name] = {std::move(image), std::move(repaint)};
}
const SpriteImage* Find(std::string_view name) {
    Registered* found = Lookup(name);
    return found == nullptr ? nullptr : &found->image;
}
const SpriteImage* Painted(std::string_view name) {
    Registered* found = Lookup(name);
    if (found == nullptr) {
        return nullptr;
    }
    if (found->image.rgba.empty() && found->repaint) {
        // Only the pixels come from the repaint; the serial and the other fields stay as
        // registered.
        found->image.rgba = found->repaint().rgba;
    }
    return &found->image;
}
void Release(std::string_view name) {
    Registered* found = Lookup(name);
    if (found != nullptr && found->repaint) {
        // Swapping with an empty vector gives the memory back, whereas clear() would keep the
        // capacity.
        std::vector<uint8_t>().swap(found->image.rgba);
    }
}
} // namespace Sprites
