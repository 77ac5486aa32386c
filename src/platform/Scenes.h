#pragma once
#include <functional>
#include <string>
#include <string_view>

// Scenes registered by name and build index; loads happen at the start of the next frame.
namespace Scenes {
using Builder = std::function<void()>;
void Register(std::string name, Builder build);
void Load(std::string_view name);
void Load(int buildIndex);
int ActiveIndex();
std::string ActiveName();
} // namespace Scenes
