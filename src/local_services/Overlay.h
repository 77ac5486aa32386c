#pragma once
#include "platform/Math.h"

// The pointer and back key of one frame, taken from the game while an overlay shows.
struct OverlayInput {
    bool pointerPressed = false;
    bool pointerReleased = false;
    Vec2 pointerPosition{0.0f};
    bool backPressed = false;
    Vec2 screenSize{540.0f, 960.0f};
};

// A full-screen view of a service drawn over the game (an ad, the leaderboard).
class Overlay {
public:
    virtual ~Overlay() = default;
    // One frame of the top overlay; false once it has ended.
    virtual bool Frame(const OverlayInput& input, float unscaledStep) = 0;
    // An ad ends now, watched to its end or closed early; false for an overlay that is no ad.
    virtual bool EndAd(bool watched) = 0;
};
