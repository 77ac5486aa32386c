#pragma once
// Turns SDL's queued events into the frame's input (phase 2): the primary pointer (left mouse
// button or one touch, never both for the same touch), the back key, quitting, typing into an
// input field, and the signal that the app is leaving the foreground.
#include "engine/EngineCore.h"
#include "platform/Ui.h"

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>

class EventPump {
public:
    enum class Outcome { Continue, Background };

    // SDL's hints for touches and the phone's back key; before the video subsystem starts.
    static void PrepareHints();

    // Clears the per-frame flags, then reads events until the queue is empty or the app goes to
    // the background (the events after that one stay queued). `drawable` is the window in
    // pixels and `window` in SDL's window units, for high-density screens.
    Outcome Pump(InputState& input, Vec2 drawable, Vec2 window);
    // True for an event that brings the app back after Background.
    static bool IsForeground(const SDL_Event& event);
    // The input field taking typed text, if any.
    const InputField* Editing() const { return editing.Get(); }

private:
    // Returns true when the event sends the app to the background.
    bool Handle(const SDL_Event& event, InputState& input);
    void PointerDown(InputState& input, Vec2 position);
    void PointerUp(InputState& input, Vec2 position);
    void KeyDown(const SDL_KeyboardEvent& key, InputState& input);
    void FocusFieldAt(Vec2 position);
    void EndEditing();

    Vec2 drawableSize{1.0f};
    Vec2 windowScale{1.0f};
    std::optional<SDL_FingerID> finger;
    Ref<InputField> editing;
    // Put back when Escape leaves the edit.
    std::string textBeforeEdit;
};
