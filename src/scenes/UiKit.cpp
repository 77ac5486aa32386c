#include "scenes/UiKit.h"

#include "effects/OnClickCanvasButton.h"

namespace kit {
SceneObject& Screen(const std::string& name, Transform& parent, int sortOrder) {
    SceneObject& o = Objects::Create(name, &parent);
    o.Add<Canvas>().sortOrder = sortOrder;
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

Text& TextWidget(const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 position,
                 Vec2 size, const std::string& text, float fontSize, Color color, bool bold) {
    return Label(Widget(name, parent, anchor, position, size), text, fontSize, color, bold);
}

// Decorations never catch the pointer.
Image& Picture(SceneObject& o, const std::string& sprite, Color color) {
    auto& image = o.Add<Image>();
    image.sprite = sprite;
    image.color = color;
    image.raycastTarget = false;
    return image;
}

// A pill-shaped bar: a plain rounded rectangle keeps round ends at any length, and a fill
// amount cuts it from the right.
Image& Pill(SceneObject& o, Color color, float height) {
    Image& image = Picture(o, "", color);
    image.cornerRadius = height * 0.5f;
    return image;
}

// A round pastel button with a slate icon. The press zoom listens to the button and runs
// `target.operation` and the click sound once it has grown; the action is bound to the zoom only,
// so it runs once per click.
SceneObject& IconButton(const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 position,
                        const ButtonLook& look, Behaviour& target, const char* operation) {
    SceneObject& o = Widget(name, parent, anchor, position, Vec2(look.diameter));
    auto& disc = o.Add<Image>();
    disc.sprite = "circle";
    disc.color = look.fill;
    o.Add<UiButton>();
    o.Add<OnClickCanvasButton>().onClick.Bind(target, operation);
    Picture(Widget(name + "Icon", o, kCentre, Vec2(0.0f), Vec2(look.diameter * 0.56f)), look.icon,
            kSlate);
    return o;
}

// The icon picture that IconButton puts on its first child.
Image& IconOf(SceneObject& button) {
    return *button.GetTransform().Children().front()->Owner().Get<Image>();
}

// A label under a row of buttons whose largest is `rowDiameter` across, so the labels line up.
void Caption(SceneObject& button, const std::string& text, float rowDiameter, float fontSize) {
    TextWidget(button.name + "Caption", button, kCentre,
               Vec2(0.0f, -rowDiameter * 0.5f - fontSize - 5.0f), Vec2(300.0f, fontSize * 1.5f),
               text, fontSize, kSlate);
}

SceneObject& Panel(const std::string& name, SceneObject& home, Vec2 position, Vec2 size,
                   const std::string& title, Behaviour& closeTarget, const char* close) {
    SceneObject& panel = Widget(name, home, kCentre, position, size);
    // A plain rectangle with rounded corners keeps its corners round at any size.
    auto& card = panel.Add<Image>();
    card.color = kCard;
    card.cornerRadius = 56.0f;
    // Narrow enough to stay clear of the close button at the corner.
    TextWidget(name + "Title", panel, kTop, Vec2(0.0f, -110.0f), Vec2(640.0f, 120.0f), title, 80.0f,
               kSlate);
    IconButton(name + "Close", panel, kTopRight, Vec2(-90.0f, -90.0f),
               {120.0f, kRose, "icon_close"}, closeTarget, close);
    panel.SetActive(false);
    return panel;
}

} // namespace kit
