#include "platform/Material.h"

void Material::SetColor(std::string_view property, Color value) {
    for (auto& p : properties) {
        if (p.name == property) {
            p.value = value;
            return;
        }
    }
    properties.push_back({std::string(property), value});
}

Color Material::GetColor(std::string_view property) const {
    for (const auto& p : properties) {
        if (p.name == property) {
            return p.value;
        }
    }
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
