#pragma once
#include "platform/Graphic.h"

#include <string>

// A plain or rounded rectangle, or a sprite, filled from the left.
class Image : public Graphic {
public:
    // Sprite name, drawn by the backend; empty draws a plain rectangle.
    std::string sprite;
    // Horizontal fill from the left.
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float amount);
    // Rounded corners, in canvas units (a flat-style panel).
    float cornerRadius = 0.0f;

private:
    float fillAmount = 1.0f;
};
