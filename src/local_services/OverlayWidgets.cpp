/*
 * Assembles an overlay's scene objects from engine components. Root makes the top object with its
 * canvas; Box and Stretch make children under a parent that must already exist; Paint and Write
 * then add an image or a label to an object and return that component, so a caller can change it
 * further. CloseControl is built from these same pieces.
 */
#include "local_services/OverlayWidgets.h"

namespace overlay {
SceneObject& Root(const std::string& name, int sortOrder) {
    SceneObject& o = Objects::Create(name);
    o.Add<Canvas>().sortOrder = sortOrder;
    Objects::KeepAcrossLoads(o);
    return o;
}

SceneObject& Box(const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 position,
                 Vec2 size) {
    SceneObject& o = Objects::Create(name, &parent.GetTransform());
    o.Add<RectTransform>().Place(anchor, position, size);
    return o;
}

SceneObject& Stretch(const std::string& name, SceneObject& parent) {
    SceneObject& o = Objects::Create(name, &parent.GetTransform());
    o.Add<RectTransform>().Fill();
    return o;
}

Image& Paint(SceneObject& o, Color color, float cornerRadius, const std::string& sprite,
             bool catches) {
    auto& image = o.Add<Image>();
    image.color = color;
    image.cornerRadius = cornerRadius;
    image.sprite = sprite;
    image.raycastTarget = catches;
    return image;
}

Text& Write(SceneObject& o, const std::string& text, float fontSize, Color color, bool bold,
            TextAlign align) {
    auto& label = o.Add<Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    label.bold = bold;
    label.align = align;
    return label;
}

SceneObject& CloseControl(SceneObject& parent, Vec2 position) {
    // Anchored at the parent's (1, 1) corner, so the callers' negative positions bring it inward.
    SceneObject& close = Box("Close", parent, Vec2(1.0f), position, Vec2(130.0f));
    Paint(close, kCard, 0.0f, "circle", true);
    SceneObject& icon = Box("Icon", close, Vec2(0.5f), Vec2(0.0f), Vec2(70.0f));
    Paint(icon, kInk, 0.0f, "icon_close");
    return close;
}

bool Hit(const SceneObject& o, Vec2 p, Vec2 screen) {
    // An object without a RectTransform or hidden by its parent is not hit, so a hidden control
    // takes no tap.
    const auto* rect = o.Get<RectTransform>();
    return rect && o.ActiveInHierarchy() && rect->Layout(screen).Contains(p);
}
} // namespace overlay
