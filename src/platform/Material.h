#pragma once
#include "platform/Math.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A shader by name and the colour values it reads by property name.
class Material {
public:
    Material() = default;
    explicit Material(std::string shader) : shader(std::move(shader)) {}

    const std::string& Shader() const { return shader; }
    // Returns the property's place: properties are only ever added, so it holds for the
    // material's life and the SetColor below compares no names.
    size_t SetColor(std::string_view property, Color value);
    void SetColor(size_t place, Color value) { properties[place].value = value; }
    // Opaque white when the property was never set.
    Color GetColor(std::string_view property) const;
    bool HasColor(std::string_view property) const;

private:
    struct Property {
        std::string name;
        Color value;
    };
    std::string shader;
    std::vector<Property> properties;
};

// Shader names of the four materials the game draws with.
namespace Shaders {
inline constexpr const char* Glass = "glass";   // "_TopColor", "_LeftColor", "_FrontColor"
inline constexpr const char* Ball = "ball";     // "_Color", lit
inline constexpr const char* Plain = "plain";   // "_Color", lit: roads and arrows
inline constexpr const char* Vertex = "vertex"; // unlit vertex colours: the backdrop
} // namespace Shaders
