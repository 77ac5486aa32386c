#pragma once
// Press-zoom for a button that is a scene object: it grows while the pointer is over its box
// collider, shrinks back when the pointer leaves, and on a release over it fires ClickedButton
// and plays one full zoom out and in, during which further releases are ignored. Each zoom
// continues from the scale the last one reached. Scaled time.
#include "platform/Engine.h"

class OnClickButton : public Behaviour {
public:
    // Gives the object a unit box collider when the scene gave it none.
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnPointerEnter() override;
    void OnPointerDown() override;
    void OnPointerExit() override;

    // The click action.
    virtual void ClickedButton() = 0;

    Routine ButtonClickZoomOut();
    Routine ButtonClickZoomIn();
    Routine ButtonClickEnd();

    float scaleZoom = 1.2f;
    // toScale.x - fromScale.x, set on the first frame.
    float distanceScale = 0.0f;
    float timeZoomOut = 0.1f;
    float timeZoomIn = 0.2f;
    // The rest scale read on the first frame, and that times scaleZoom.
    Vec3 fromScale{1.0f};
    Vec3 toScale{1.0f};
    // The pointer is over the button.
    bool onPos = false;
    // ButtonClickEnd is playing.
    bool running = false;

private:
    // Where a zoom out would be now, in seconds of timeZoomOut (from the current scale).
    float ZoomOutReached() const;
    float ZoomInReached() const;
    // Scale from `a` towards `b` over `time`, starting `c` seconds in; no final write.
    Routine Zoom(Vec3 a, Vec3 b, float time, float c);
};
