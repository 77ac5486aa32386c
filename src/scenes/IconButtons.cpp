#include "scenes/IconButtons.h"

#include "effects/OnClickCanvasButton.h"

namespace kit {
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
    // Low enough that its touch target stays clear of the coin video's above the panel, in a
    // view that may be a phone held sideways.
    IconButton(name + "Close", panel, kTopRight, Vec2(-90.0f, -175.0f),
               {130.0f, kRose, "icon_close"}, closeTarget, close);
    panel.SetActive(false);
    return panel;
}
} // namespace kit
