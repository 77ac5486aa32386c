#pragma once
#include "platform/Engine.h"

// Root of a screen-space UI tree: a 1080 x 1920 reference resolution scaled to the window.
class Canvas final : public Component {
public:
    Canvas() : Component(kCanvas) {}
    Vec2 referenceResolution{1080.0f, 1920.0f};
    // Higher draws on top.
    int sortOrder = 0;
    // Window pixels per canvas unit for a window of `screen` pixels.
    float ScaleFactor(Vec2 screen) const;
};
