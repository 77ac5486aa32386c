#pragma once
// The engine behind the platform interfaces: owns every scene object, the routines, the
// delayed calls, time, input state and scene loads, and runs one frame at a time.
#include "platform/Engine.h"
#include "platform/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Canvas;
class InputField;
class MeshRenderer;
struct RoutineState;

// Input as the driver writes it for one frame.
struct InputState {
    bool pointerPressed = false;
    bool pointerReleased = false;
    bool pointerHeld = false;
    // Window pixels, origin bottom left.
    Vec2 pointerPosition{0.0f};
    bool backPressed = false;
    Vec2 screenSize{540.0f, 960.0f};
};

// What a driver plugs into a frame (phase 2 and phase 7 of the frame order).
struct FrameHooks {
    std::function<void()> pollEvents;
    std::function<void()> render;
};

class EngineCore {
public:
    // Inline: the platform's free functions (Time::Step and the like) reach the core through it
    // many times a frame.
    static EngineCore& Get() { return live != nullptr ? *live : Make(); }
    // Drops every object, routine and scene, and starts time from zero (tests boot fresh).
    static void Reset();

    // One frame; `unscaledStep` is the measured frame time (headless: the fixed step).
    void RunFrame(float unscaledStep, const FrameHooks& hooks = {});

    InputState& Input() { return input; }
    const std::vector<std::unique_ptr<SceneObject>>& AllObjects() const { return objects; }
    // Components of the kinds the drivers draw or focus, in their objects' creation order (an
    // object's own in the order added); disabled and inactive ones included.
    const std::vector<MeshRenderer*>& MeshRenderers() const;
    const std::vector<Canvas*>& Canvases() const;
    const std::vector<InputField*>& InputFields() const;
    int LiveRoutines() const;
    // Routines started since start-up (each start allocates its coroutine frame).
    int64_t RoutinesStarted() const;
    int64_t FrameCount() const { return frameCount; }
    // Loads the first registered scene (build index 0) at the start of the next frame.
    void Boot();
    // "Class.Operation" of every active, interactable button with a live binding, sorted.
    std::vector<std::string> ActiveControls() const;
    // Window-pixel centre of the active control bound to "Class.Operation", where a tap
    // presses it through the real input path; empty when there is none.
    std::optional<Vec2> ControlPosition(std::string_view classDotOperation) const;
    // Put text into the input field whose end-of-edit listener is "Class.Operation", then end
    // the edit; false when none.
    bool EnterText(std::string_view classDotOperation, const std::string& text);

    // Internals used by the platform layer's implementation.
    struct Impl;
    Impl& Internals() { return *impl; }

    ~EngineCore();

private:
    EngineCore();
    [[gnu::noinline]] static EngineCore& Make();
    static inline EngineCore* live = nullptr;
    std::unique_ptr<Impl> impl;
    std::vector<std::unique_ptr<SceneObject>> objects;
    InputState input;
    int64_t frameCount = 0;
};
