#include "replay/ReplayWatch.h"

#include "local_services/OverlayHost.h"
#include "local_services/OverlayWidgets.h"

void ReplayWatch::Input(InputState& input) {
    if (!ended && (input.pointerPressed || input.backPressed)) {
        ended = true;
        if (onEnd) {
            onEnd();
        }
    }
    input.pointerPressed = false;
    input.pointerReleased = false;
    input.backPressed = false;
    player.Input(input);
    if (!marked) {
        ShowMark();
    }
}

// Over everything, the services' overlays included; it takes no pointer.
void ReplayWatch::ShowMark() {
    marked = true;
    SceneObject& root = overlay::Root("ReplayMark", OverlayHost::kSortOrder + 100);
    SceneObject& badge =
        overlay::Box("Badge", root, Vec2(0.5f, 1.0f), Vec2(0.0f, -150.0f), Vec2(420.0f, 110.0f));
    overlay::Paint(badge, overlay::kNight, 55.0f);
    overlay::Write(overlay::Box("Text", badge, Vec2(0.5f), Vec2(0.0f), Vec2(400.0f, 90.0f)),
                   "REPLAY", 64.0f, overlay::kLemon);
}
