#pragma once
#include "ui/UiKit.h"

#include <string>

// The screens' round buttons and the card panels they open, on the shared kit. The bottom 150
// units stay clear for the banner, and the centre of the home and game-over screens holds no
// control, so a tap there always reaches the game.
namespace kit {
struct ButtonLook {
    float diameter = 150.0f;
    Color fill{1.0f};
    const char* icon = "";
};

// A round pastel button with a slate icon; a click runs `target.operation` and the click sound.
SceneObject& IconButton(const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 position,
                        const ButtonLook& look, Behaviour& target, const char* operation);
// The icon picture of an IconButton.
Image& IconOf(SceneObject& button);
// A label under a row of buttons whose largest is `rowDiameter` across.
void Caption(SceneObject& button, const std::string& text, float rowDiameter,
             float fontSize = 40.0f);
// A hidden card panel with a title and a close button bound to `closeTarget.close`.
SceneObject& Panel(const std::string& name, SceneObject& home, Vec2 position, Vec2 size,
                   const std::string& title, Behaviour& closeTarget, const char* close);
} // namespace kit
