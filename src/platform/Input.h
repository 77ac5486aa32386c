#pragma once
#include "platform/Math.h"

// Input state of the current frame, written by the driver before the frame's behaviours run.
// Positions are window pixels with the origin at the bottom left, y up.
namespace Input {
// Primary pointer (left mouse button or a touch) went down this frame.
bool PointerPressed();
// Primary pointer went up this frame.
bool PointerReleased();
bool PointerHeld();
Vec2 PointerPosition();
// Back key (Escape, or the phone's back key) went down this frame.
bool BackPressed();
// Window size in pixels.
Vec2 ScreenSize();
} // namespace Input
