#pragma once
// Press-zoom for a UI button: a click grows the widget on unscaled time (so it works while the
// game is paused), then fires `onClick` and the click sound, then shrinks it back. Clicks during
// the animation are ignored. Listens to the UiButton on its object; scenes may also bind that
// button to "OnClickCanvasButton.Clicked".
#include "platform/Engine.h"
#include "platform/Ui.h"

class OnClickCanvasButton : public Behaviour {
public:
    const char* ClassName() const override { return "OnClickCanvasButton"; }
    std::span<const NamedOperation> Operations() const override;
    void OnCreate() override;
    void OnEnable() override;
    const UiEvent* ClickEvent() const override { return &onClick; }

    void Clicked();
    Routine ButtonClick();

    // The button's action; handlers are bound by the scene.
    UiEvent onClick;
    Vec3 scaleZoom{1.2f, 1.2f, 1.2f};
    float timeZoomOut = 0.05f;
    float timeZoomIn = 0.1f;
    bool running = false;
};
