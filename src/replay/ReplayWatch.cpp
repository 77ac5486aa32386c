/*
 * Wraps a ReplayPlayer so that the live input is looked at once, for a tap or back key, then wiped
 * and replaced with the recorded one.
 */
#include "replay/ReplayWatch.h"

#include "local_services/OverlayHost.h"
#include "ui/UiKit.h"

void ReplayWatch::Input(InputState& input) {
    if (!ended && (input.pointerPressed || input.backPressed)) {
        ended = true;
        if (onEnd) {
            onEnd();
        }
    }
    // The player sets these flags but does not clear them, so the viewer's own tap would otherwise
    // reach the game.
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
    SceneObject& root = kit::Layer("ReplayMark", OverlayHost::kSortOrder + 100);
    SceneObject& badge =
        kit::Widget("Badge", root, kit::kTop, Vec2(0.0f, -150.0f), Vec2(420.0f, 110.0f));
    kit::Paint(badge, kit::kNight, 55.0f);
    kit::Label(kit::Widget("Text", badge, kit::kCentre, Vec2(0.0f), Vec2(400.0f, 90.0f)), "REPLAY",
               64.0f, kit::kLemon);
}
