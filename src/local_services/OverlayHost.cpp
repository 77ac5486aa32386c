#include "local_services/OverlayHost.h"

#include "platform/Time.h"

void OverlayHost::Push(std::unique_ptr<Overlay> overlay) {
    if (overlays.empty()) {
        heldScale = Time::Scale();
        Time::SetScale(0.0f);
    }
    overlays.push_back(std::move(overlay));
}

void OverlayHost::Frame(InputState& input, float unscaledStep) {
    if (overlays.empty()) {
        return;
    }
    const OverlayInput taken{input.pointerPressed, input.pointerReleased, input.pointerPosition,
                             input.backPressed, input.screenSize};
    input.pointerPressed = false;
    input.pointerReleased = false;
    input.pointerHeld = false;
    input.backPressed = false;
    if (!overlays.back()->Frame(taken, unscaledStep)) {
        Pop(overlays.size() - 1);
    }
}

bool OverlayHost::EndAd(bool watched) {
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
