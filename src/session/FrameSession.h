#pragma once
// What a driver (headless or window) runs frame by frame: the input a script or the autoplay
// bot adds, the frame limit and the statistics. Both drivers share it so that a windowed run
// and a headless run of the same options act alike.
#include "engine/EngineCore.h"

class FrameSession {
public:
    virtual ~FrameSession() = default;
    // Phase 2 of a frame, after the driver has written the platform's own input: scripted and
    // bot input for this frame goes on top.
    virtual void ApplyInput(InputState& input) = 0;
    // Phase 2 of a frame that reads no platform events: this frame's presses and the back key
    // are over, and only the session's own input goes in.
    void ApplyInputAlone() {
        InputState& input = EngineCore::Get().Input();
        input.pointerPressed = false;
        input.pointerReleased = false;
        input.backPressed = false;
        ApplyInput(input);
    }
    // After the frame; `workMicros` is the wall time of its own work (update and drawing, not
    // the swap or the wait for the next frame).
    virtual void AfterFrame(double workMicros) = 0;
    // While a frame is drawn, with the poses as it draws them; `momentMoved` is false when it
    // shows the same moment as the frame before (no step, the same fraction of one: a frame
    // that came right after a late one).
    virtual void Drawn(bool momentMoved) { (void)momentMoved; }
    // Once the frame is shown; `frameMicros` runs from the frame's start to the end of its swap.
    virtual void FrameShown(double frameMicros) { (void)frameMicros; }
    // The frame times are kept: a driver that has to read a clock for them may skip it when not.
    virtual bool KeepsTimes() const { return true; }
    // The frame limit was reached.
    virtual bool Done() const = 0;
};
