#pragma once
// Where a UI element lies on the window, for hit tests, controls and drawing.
#include "platform/Ui.h"

struct LayoutFrame {
    RectTransform::ScreenRect rect;
    // Window pixels per canvas unit, per axis, with every parent's scale.
    Vec2 unit{1.0f};
};

// The element's rectangle on a window of `screen` pixels, its canvas's scale included.
LayoutFrame LayoutOf(const SceneObject& o, Vec2 screen);
