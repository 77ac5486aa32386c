#pragma once
#include "platform/Graphic.h"

#include <string>

enum class TextAlign { Left, Center, Right };

// A line of text in the UI font.
class Text final : public Graphic {
public:
    Text() { raycastTarget = false; }
    std::string text;
    // Canvas units.
    float fontSize = 60.0f;
    bool bold = false;
    TextAlign align = TextAlign::Center;
};
