#pragma once

#include "platform/Engine.h"
#include "platform/Ui.h"

#include <string>

// The widget kit of the screens: layout in canvas units of the 1080 x 1920 portrait reference;
// the bottom 150 units stay clear for the banner, and the centre of the home and game-over
// screens holds no control, so a tap there always reaches the game.
namespace kit {
inline const Color kSlate{0.20f, 0.24f, 0.32f, 1.0f};
inline const Color kMuted{0.40f, 0.45f, 0.55f, 1.0f};
inline const Color kCard{1.0f, 1.0f, 1.0f, 0.96f};
inline const Color kTrack{0.80f, 0.83f, 0.90f, 1.0f};
inline const Color kMint{0.58f, 0.86f, 0.76f, 1.0f};
// Mint deep enough to read on the white card.
inline const Color kLeaf{0.26f, 0.70f, 0.54f, 1.0f};
inline const Color kPeach{1.0f, 0.77f, 0.64f, 1.0f};
inline const Color kLavender{0.76f, 0.71f, 0.95f, 1.0f};
inline const Color kSky{0.60f, 0.79f, 0.97f, 1.0f};
inline const Color kRose{0.97f, 0.68f, 0.76f, 1.0f};
inline const Color kLemon{0.99f, 0.89f, 0.58f, 1.0f};
inline const Color kGold{0.96f, 0.70f, 0.18f, 1.0f};
inline const Color kCoral{0.93f, 0.42f, 0.48f, 1.0f};
inline const Color kViolet{0.52f, 0.42f, 0.88f, 1.0f};
// Deep night blue; the fade only drives its alpha.
inline const Color kFade{0.07f, 0.08f, 0.16f, 0.0f};

inline const Vec2 kCentre{0.5f, 0.5f};
inline const Vec2 kTop{0.5f, 1.0f};
inline const Vec2 kBottom{0.5f, 0.0f};
inline const Vec2 kTopLeft{0.0f, 1.0f};
inline const Vec2 kTopRight{1.0f, 1.0f};

struct ButtonLook {
    float diameter = 150.0f;
    Color fill{1.0f};
    const char* icon = "";
};

// A canvas under `parent`, drawn in `sortOrder`.
SceneObject& Screen(const std::string& name, Transform& parent, int sortOrder);
SceneObject& Widget(const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 position,
                    Vec2 size);
SceneObject& FullScreen(const std::string& name, SceneObject& parent);
Text& Label(SceneObject& o, const std::string& text, float fontSize, Color color, bool bold = true,
            TextAlign align = TextAlign::Center);
Text& TextWidget(const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 position,
                 Vec2 size, const std::string& text, float fontSize, Color color, bool bold = true);
// Decorations never catch the pointer.
Image& Picture(SceneObject& o, const std::string& sprite, Color color);
// A pill-shaped bar whose fill amount cuts it from the right.
Image& Pill(SceneObject& o, Color color, float height);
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
