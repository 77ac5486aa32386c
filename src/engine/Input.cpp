/*
 * Answers the platform's input queries from the running core's InputState, which the driver writes
 * for a frame; nothing is cached here, so each call reads the current values.
 */
#include "platform/Input.h"

#include "engine/EngineCore.h"

namespace Input {
bool PointerPressed() {
    return EngineCore::Get().Input().pointerPressed;
}
bool PointerReleased() {
    return EngineCore::Get().Input().pointerReleased;
}
bool PointerHeld() {
    return EngineCore::Get().Input().pointerHeld;
}
Vec2 PointerPosition() {
    return EngineCore::Get().Input().pointerPosition;
}
bool BackPressed() {
    return EngineCore::Get().Input().backPressed;
}
Vec2 ScreenSize() {
    return EngineCore::Get().Input().screenSize;
}
} // namespace Input
