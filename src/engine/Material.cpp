/*
 * Keeps a material's colours as a list of named properties, searched from the front; SetColor
 * overwrites a match or appends, and returns the index either way.
 */
#include "platform/Material.h"

size_t Material::SetColor(std::string_view property, Color value) {
    for (size_t i = 0; i < properties.size(); ++i) {
        if (properties[i].name == property) {
            properties[i].value = value;
            return i;
        }
    }
    properties.push_back({std::string(property), value});
    return properties.size() - 1;
}

Color Material::GetColor(std::string_view property) const {
    for (const auto& p : properties) {
        if (p.name == property) {
            return p.value;
        }
    }
    // An unset property reads as Color(1.0f); only HasColor tells it from one set to that.
    return Color(1.0f);
}

bool Material::HasColor(std::string_view property) const {
    for (const auto& p : properties) {
        if (p.name == property) {
            return true;
        }
    }
    return false;
}
