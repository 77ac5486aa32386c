#pragma once

#include "platform/Engine.h"
#include "platform/Ui.h"

#include <string>

// The widget kit and the palette of the screens and the services' overlays: layout in canvas
// units of the 1080 x 1920 portrait reference.
namespace kit {
inline const Color kSlate{0.20f, 0.24f, 0.32f, 1.0f};
// Dark enough for small text on the lightest backdrop and on the cards (4.5:1).
inline const Color kMuted{0.27f, 0.30f, 0.40f, 1.0f};
inline const Color kCard{1.0f, 1.0f, 1.0f, 0.96f};
// The overlays' cards, opaque over their night backdrop.
inline const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline const Color kPaper{0.93f, 0.94f, 0.98f, 1.0f};
// Opaque: nothing of the game shows through a full-screen ad.
inline const Color kNight{0.09f, 0.10f, 0.18f, 1.0f};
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
// Text in the pastels' hues, deep enough to read on the backdrop and the cards.
inline const Color kAmberInk{0.42f, 0.26f, 0.0f, 1.0f};
inline const Color kCoralInk{0.60f, 0.09f, 0.21f, 1.0f};
inline const Color kVioletInk{0.33f, 0.20f, 0.64f, 1.0f};
inline const Color kLeafInk{0.05f, 0.36f, 0.24f, 1.0f};
// A coral that carries white text.
inline const Color kDeepCoral{0.74f, 0.18f, 0.27f, 1.0f};
// Deep night blue; the fade only drives its alpha.
inline const Color kFade{0.07f, 0.08f, 0.16f, 0.0f};

inline const Vec2 kCentre{0.5f, 0.5f};
inline const Vec2 kTop{0.5f, 1.0f};
inline const Vec2 kBottom{0.5f, 0.0f};
inline const Vec2 kTopLeft{0.0f, 1.0f};
inline const Vec2 kTopRight{1.0f, 1.0f};

// A canvas under `parent`, drawn in `sortOrder`.
SceneObject& Screen(const std::string& name, Transform& parent, int sortOrder);
// A canvas of its own that survives scene loads, drawn in `sortOrder`.
SceneObject& Layer(const std::string& name, int sortOrder);
SceneObject& Widget(const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 position,
                    Vec2 size);
SceneObject& FullScreen(const std::string& name, SceneObject& parent);
Text& Label(SceneObject& o, const std::string& text, float fontSize, Color color, bool bold = true,
            TextAlign align = TextAlign::Center);
Text& TextWidget(const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 position,
                 Vec2 size, const std::string& text, float fontSize, Color color, bool bold = true);
// `catches`: the pointer stops here (a backdrop or a control).
Image& Paint(SceneObject& o, Color color, float cornerRadius = 0.0f, const std::string& sprite = "",
             bool catches = false);
// Decorations never catch the pointer.
Image& Picture(SceneObject& o, const std::string& sprite, Color color);
// A pill-shaped bar whose fill amount cuts it from the right.
Image& Pill(SceneObject& o, Color color, float height);
// The round close control at `position` from the top right of `parent`, for an owner that
// hit-tests it itself.
SceneObject& CloseControl(SceneObject& parent, Vec2 position);
// True when `p` (window pixels) lies on `o`'s rectangle (a control's touch target).
bool Hit(const SceneObject& o, Vec2 p, Vec2 screen);
} // namespace kit
