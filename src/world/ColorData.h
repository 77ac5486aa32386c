#pragma once
#include "platform/Math.h"

// One three-face colour set of the palette.
struct ColorData {
    Color Top{1.0f};
    Color Left{1.0f};
    Color Front{1.0f};
};
