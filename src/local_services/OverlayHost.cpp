/*
 * Keeps a stack of overlays and holds the game still under it by setting the time scale to zero.
 * The top overlay gets the frame's input, and the game finds that input cleared. The held scale
 * returns when Pop removes the last overlay.
 */
#include "local_services/OverlayHost.h"

#include "platform/Time.h"

#include <algorithm>

void OverlayHost::Push(std::unique_ptr<Overlay> overlay) {
    // Overlays of a past core must not count here, or the scale of the current one would not be
    // held.
    DropGone();
    // Only the first overlay saves the scale; a second would save the zero set by the first.
    if (overlays.empty()) {
        heldScale = Time::Scale();
        Time::SetScale(0.0f);
    }
    overlays.push_back(std::move(overlay));
}

void OverlayHost::Frame(InputState& input, float unscaledStep) {
    DropGone();
    if (overlays.empty()) {
        return;
    }
    // A screen change that goes on under the overlay sets the time scale: it applies once the
    // last overlay closes, so that no run plays on unseen.
    if (Time::Scale() != 0.0f) {
        // If the game sets 0.5 under an overlay, 0.5 is held for later and the scale returns to
        // zero.
        heldScale = Time::Scale();
        Time::SetScale(0.0f);
    }
    // Copied before the clearing below, which would otherwise blank the overlay's input too.
    const OverlayInput taken{input.pointerPressed, input.pointerReleased, input.pointerPosition,
                             input.backPressed,    input.screenSize,      input.pointerHeld};
    input.pointerPressed = false;
    input.pointerReleased = false;
    input.pointerHeld = false;
    input.backPressed = false;
    if (!overlays.back()->Frame(taken, unscaledStep)) {
        Pop(overlays.size() - 1);
    }
}

bool OverlayHost::EndAd(bool watched) {
    DropGone();
    // Searches from the top down, past overlays that are no ad. The decrement sits in the test
    // because an unsigned index cannot go below zero.
    for (size_t i = overlays.size(); i-- > 0;) {
        if (overlays[i]->EndAd(watched)) {
            Pop(i);
            return true;
        }
    }
    return false;
}

void OverlayHost::Pop(size_t index) {
    overlays.erase(overlays.begin() + long(index));
    if (overlays.empty()) {
        Time::SetScale(heldScale);
    }
}

bool OverlayHost::Showing() const {
    // Being const, this cannot drop gone overlays, so it skips them.
    return std::any_of(overlays.begin(), overlays.end(),
                       [](const auto& overlay) { return !overlay->Gone(); });
}

void OverlayHost::CloseAll() {
    while (!overlays.empty()) {
        Pop(overlays.size() - 1);
    }
}

// Unlike Pop, this leaves the time scale as it is.
void OverlayHost::DropGone() {
    std::erase_if(overlays, [](const auto& overlay) { return overlay->Gone(); });
}
