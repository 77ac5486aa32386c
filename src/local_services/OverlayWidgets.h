#pragma once
// Building blocks of the services' overlays, in canvas units of the 1080 x 1920 reference.
#include "platform/Engine.h"
#include "platform/Ui.h"

#include <string>

namespace overlay {
inline const Color kNight{0.09f, 0.10f, 0.18f, 0.97f};
inline const Color kCard{1.0f, 1.0f, 1.0f, 1.0f};
inline const Color kInk{0.20f, 0.24f, 0.32f, 1.0f};
inline const Color kMuted{0.40f, 0.45f, 0.55f, 1.0f};
inline const Color kPaper{0.93f, 0.94f, 0.98f, 1.0f};
inline const Color kLemon{0.99f, 0.89f, 0.58f, 1.0f};
inline const Color kSky{0.60f, 0.79f, 0.97f, 1.0f};
inline const Color kMint{0.58f, 0.86f, 0.76f, 1.0f};
inline const Color kPeach{1.0f, 0.77f, 0.64f, 1.0f};
inline const Color kLavender{0.76f, 0.71f, 0.95f, 1.0f};
inline const Color kGold{0.96f, 0.70f, 0.18f, 1.0f};

// A canvas of its own that survives scene loads, drawn in `sortOrder`.
SceneObject& Root(const std::string& name, int sortOrder);
SceneObject& Box(const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 position,
                 Vec2 size);
// Stretched over its parent.
SceneObject& Stretch(const std::string& name, SceneObject& parent);
// `catches`: the pointer stops here (a backdrop or a control).
Image& Paint(SceneObject& o, Color color, float cornerRadius = 0.0f, const std::string& sprite = "",
             bool catches = false);
Text& Write(SceneObject& o, const std::string& text, float fontSize, Color color, bool bold = true,
            TextAlign align = TextAlign::Center);
// The round close control at the top right of `parent`; hit-tested by the overlay itself.
SceneObject& CloseControl(SceneObject& parent, Vec2 position);
// True when `p` (window pixels) lies on `o`'s rectangle.
bool Hit(const SceneObject& o, Vec2 p, Vec2 screen);
} // namespace overlay
