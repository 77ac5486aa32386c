/*
 * Builds the screens' objects by creating a scene object and adding its components, the larger
 * pieces being put together from Widget, Label and Paint. The functions hand back a reference to
 * what they made, so the caller can go on adjusting it or hang children on it. Hit works the other
 * way, testing a point against an object already built.
 */
#include "ui/UiKit.h"

namespace kit {
SceneObject& Screen(const std::string& name, Transform& parent, int sortOrder) {
    SceneObject& o = Objects::Create(name, &parent);
    o.Add<Canvas>().sortOrder = sortOrder;
    return o;
}

SceneObject& Layer(const std::string& name, int sortOrder) {
    SceneObject& o = Objects::Create(name);
    o.Add<Canvas>().sortOrder = sortOrder;
    Objects::KeepAcrossLoads(o);
    return o;
}

SceneObject& Widget(const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 position,
                    Vec2 size) {
    SceneObject& o = Objects::Create(name, &parent.GetTransform());
    o.Add<RectTransform>().Place(anchor, position, size);
    return o;
}

SceneObject& FullScreen(const std::string& name, SceneObject& parent) {
    SceneObject& o = Objects::Create(name, &parent.GetTransform());
    o.Add<RectTransform>().Fill();
    return o;
}

// Adds the text to an object that already exists, so its rectangle must come from elsewhere, as
// TextWidget does with Widget.
Text& Label(SceneObject& o, const std::string& text, float fontSize, Color color, bool bold,
            TextAlign align) {
    auto& label = o.Add<Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    label.bold = bold;
    label.align = align;
    return label;
}

// Returns the text, not the object that holds it; the alignment stays at Label's default, centred.
Text& TextWidget(const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 position,
                 Vec2 size, const std::string& text, float fontSize, Color color, bool bold) {
    return Label(Widget(name, parent, anchor, position, size), text, fontSize, color, bold);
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

// Leaves `catches` at its default of false, which is what keeps a picture from taking the pointer.
Image& Picture(SceneObject& o, const std::string& sprite, Color color) {
    return Paint(o, color, 0.0f, sprite);
}

// A plain rounded rectangle keeps round ends at any length.
Image& Pill(SceneObject& o, Color color, float height) {
    // Half the height as the radius makes each end a half circle: a bar 40 high gets corners of
    // 20.
    return Paint(o, color, height * 0.5f);
}

SceneObject& CloseControl(SceneObject& parent, Vec2 position) {
    SceneObject& close = Widget("Close", parent, kTopRight, position, Vec2(130.0f));
    Paint(close, kWhite, 0.0f, "circle", true);
    // A control: its hit area is a finger's, and the page's tests measure it.
    close.Add<UiButton>();
    // The icon doesn't catch the pointer, so a press on it still belongs to the circle beneath.
    Picture(Widget("Icon", close, kCentre, Vec2(0.0f), Vec2(70.0f)), "icon_close", kSlate);
    return close;
}

// An object with no rectangle, or one inactive in the hierarchy, is never hit, and both are ruled
// out before its touch target is worked out.
bool Hit(const SceneObject& o, Vec2 p, Vec2 screen) {
    return o.Get<RectTransform>() && o.ActiveInHierarchy() &&
           Ui::TouchTarget(o, screen).Contains(p);
}
} // namespace kit
