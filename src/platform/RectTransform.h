#pragma once
#include "platform/Engine.h"

// Rectangle of a UI element, relative to its parent's rectangle (the canvas at the root).
class RectTransform final : public Component {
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
    // A rectangle of `size` whose pivot sits `position` away from one anchor point of the parent.
    void Place(Vec2 anchor, Vec2 position, Vec2 size);
    // The whole of the parent's rectangle.
    void Fill();
    // Window-pixel rectangle for a window of `screen` pixels, scale of every parent included.
    ScreenRect Layout(Vec2 screen) const;
};
