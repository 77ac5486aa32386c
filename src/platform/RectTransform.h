#pragma once
#include "platform/Engine.h"

// Rectangle of a UI element, relative to its parent's rectangle (the canvas at the root).
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 anchoredPosition{0.0f};
    Vec2 sizeDelta{100.0f};

    struct ScreenRect {
        Vec2 min{0.0f};
        Vec2 max{0.0f};
        // Rotation about the rectangle's pivot, degrees (from the object's z angle).
        float angle = 0.0f;
        Vec2 pivot{0.0f};
        bool Contains(Vec2 p) const;
    };
    // Window-pixel rectangle for a window of `screen` pixels, scale of every parent included.
    ScreenRect Layout(Vec2 screen) const;
};
