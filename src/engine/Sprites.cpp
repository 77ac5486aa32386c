#include "platform/Sprites.h"

#include <map>

namespace {
std::map<std::string, SpriteImage, std::less<>>& SpriteTable() {
    static std::map<std::string, SpriteImage, std::less<>> table;
    return table;
}
} // namespace

namespace Sprites {
void Register(const std::string& name, SpriteImage image) {
    SpriteTable()[name] = std::move(image);
}
const SpriteImage* Find(std::string_view name) {
    auto& table = SpriteTable();
    auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}
} // namespace Sprites
