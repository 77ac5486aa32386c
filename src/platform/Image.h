#pragma once
#include "platform/Graphic.h"

#include <string>

// A plain or rounded rectangle, or a sprite, filled from the left; or a sprite sliced in nine.
class Image final : public Graphic {
public:
    // Sprite name, drawn by the backend; empty draws a plain rectangle.
    std::string sprite;
    // Horizontal fill from the left.
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float amount);
    // Rounded corners, in canvas units (a flat-style panel).
    float cornerRadius = 0.0f;
    // Sliced: with a border here and on the sprite, the sprite's border is drawn this many
    // canvas units wide on every side of any rectangle and only the rest stretches.
    float border = 0.0f;
    // False leaves a sliced image's middle out: a frame draws no pixel inside it.
    bool fillCenter = true;

private:
    float fillAmount = 1.0f;
};
