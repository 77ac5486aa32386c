#pragma once
// Runs the game in an SDL2 window with an OpenGL ES 3.0 context: measured frame steps, events
// into the engine's input, the renderer in phase 7, frame pacing to the engine's frame-rate
// target, and the app lifecycle (a backgrounded or minimised app holds its loop).
#include "input/EventPump.h"
#include "session/FixedStepClock.h"
#include "session/FrameSession.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct SDL_Window;
class FrameImage;
class GlRenderer;

struct WindowOptions {
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    // Lower the scene's resolution while frames are too slow (tests want fixed pixels).
    bool adaptiveScale = true;
    // Frames a second to pace at; 0: the engine's frame-rate target.
    int frameRate = 0;
};

class WindowDriver {
public:
    // Opens the window "Hueroll" and its context.
    // Null when there is no display or no GLES 3.0 context; `error` then says why.
    static std::unique_ptr<WindowDriver> Open(const WindowOptions& options, std::string& error);
    ~WindowDriver();
    WindowDriver(const WindowDriver&) = delete;
    WindowDriver& operator=(const WindowDriver&) = delete;

    // `onBackground` runs as the app leaves the foreground (commit the store, pause audio); the
    // loop then waits, and `onForeground` runs when the app is back.
    void SetLifecycle(std::function<void()> onBackground, std::function<void()> onForeground);
    // Runs at the start of every frame's input phase (the app polls what it waits for there).
    void SetEachFrame(std::function<void()> hook) { eachFrame = std::move(hook); }
    // Frames until the session is done or the app quits. With a screenshot path the last
    // frame is saved there as PNG. Returns the exit code: 0, or 1 when the PNG cannot be written
    // (after one line on standard error).
    int Run(FrameSession& session, const std::string& screenshotPath = {});
    // One frame, presented and paced, running at least one simulation step (a frame shorter
    // than a step runs none in Run); with `capture`, the frame's pixels are read back first.
    void Step(FrameSession& session, FrameImage* capture = nullptr);

    // One step of exactly `seconds` a frame instead of the steps the measured frame holds (0:
    // measured again), so that a test's frames show the same moments however loaded the
    // machine is.
    void SetFixedStep(float seconds) { clock.SetFixedStep(seconds); }
    // The length of a simulation step (FixedStepClock::kStep unless a replay has its own).
    void SetStep(float seconds) { clock = FixedStepClock(seconds); }

    // Window size in pixels (what input and layout use).
    Vec2 DrawableSize() const;
    SDL_Window* Window() const { return window; }
    const GlRenderer& Renderer() const { return *renderer; }
    GlRenderer& Renderer() { return *renderer; }

private:
    WindowDriver() = default;
    bool CreateWindowAndContext(const WindowOptions& options, std::string& error);
    // Update and render without presenting; the back buffer still holds the frame after it.
    void Frame(FrameSession& session, int minSteps = 0);
    void PollEvents(FrameSession& session);
    void HoldInBackground();
    void Present();
    double Seconds(uint64_t counts) const;

    SDL_Window* window = nullptr;
    void* context = nullptr;
    std::unique_ptr<GlRenderer> renderer;
    EventPump pump;
    FrameHooks hooks;
    FrameSession* session = nullptr;
    std::function<void()> onBackground;
    std::function<void()> onForeground;
    std::function<void()> eachFrame;
    uint64_t frequency = 1;
    int frameRate = 0;
    // Performance counter at the start of the previous frame; 0 before the first.
    uint64_t frameStart = 0;
    // Time spent held in the background during this frame, left out of steps and work time.
    uint64_t heldCounts = 0;
    // The heap's free pages went back to the system once the renderer had built its programs.
    bool heapTrimmed = false;
    // When the next frame is due under a frame-rate target; none before the first.
    std::chrono::steady_clock::time_point nextFrameAt{};
    // Measured frames to whole simulation steps, so that a played run can be replayed.
    FixedStepClock clock;
};
