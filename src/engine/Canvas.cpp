/*
 * Picks the smaller axis ratio, so the reference area fits whole: 1080x1920 on a 540x1200 screen
 * gives min(0.5, 0.625) = 0.5.
 */
#include "platform/Canvas.h"

#include <algorithm>

float Canvas::ScaleFactor(Vec2 screen) const {
    return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
}
