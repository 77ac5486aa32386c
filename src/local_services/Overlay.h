#pragma once
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Ui.h"

// The pointer and back key of one frame, taken from the game while an overlay shows.
struct OverlayInput {
    bool pointerPressed = false;
    bool pointerReleased = false;
    Vec2 pointerPosition{0.0f};
    bool backPressed = false;
    Vec2 screenSize{540.0f, 960.0f};
    bool pointerHeld = false;
};

// A full-screen view of a service drawn over the game (an ad, the leaderboard), on a canvas of
// its own in the engine core it was shown in.
class Overlay {
public:
    Overlay() = default;
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;
    virtual ~Overlay();
    // Its widgets went with the core they were made in (a reset): it may touch none of them.
    bool Gone() const { return !root; }
    // One frame of the top overlay; false once it has ended.
    virtual bool Frame(const OverlayInput& input, float unscaledStep) = 0;
    // An ad ends now, watched to its end or closed early; false for an overlay that is no ad.
    virtual bool EndAd(bool watched) = 0;

protected:
    // The canvas every widget of the overlay is under.
    Ref<Canvas> root;
};
