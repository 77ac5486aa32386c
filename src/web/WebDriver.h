#pragma once
// Runs the game in the page's canvas with a WebGL 2 context. The browser owns the loop: one
// frame per animation frame, never a wait or a sleep on the main thread. The page reports
// hiding (the phone's background), the back gesture and its layout; the driver sizes the
// drawing buffer to the canvas at the device's pixel ratio.
#include "input/EventPump.h"
#include "render/BufferRatio.h"
#include "session/FixedStepClock.h"
#include "session/FrameSession.h"

#include <functional>
#include <memory>
#include <string>

struct SDL_Window;
class GlRenderer;

class WebDriver {
public:
    // Null when the page has no WebGL 2 context; `error` then says why. The renderer's programs
    // are still building: FinishRenderer, before Start.
    static std::unique_ptr<WebDriver> Open(std::string& error);
    // False with the shader log in `error`.
    bool FinishRenderer(std::string& error);
    ~WebDriver();
    WebDriver(const WebDriver&) = delete;
    WebDriver& operator=(const WebDriver&) = delete;

    // `onBackground` runs as the page is hidden (commit the store, pause sound), `onForeground`
    // when it is shown again.
    void SetLifecycle(std::function<void()> onBackground, std::function<void()> onForeground);
    // `eachFrame` runs at the end of every frame; `idle` in the task after a frame's, for work
    // that may wait (true while it has more to do).
    void SetEachFrame(std::function<void()> eachFrame) { onFrame = std::move(eachFrame); }
    void SetIdle(std::function<bool()> work) { idle = std::move(work); }
    // Hands the loop to the browser and returns; frames run until the session is done.
    void Start(FrameSession& session);

    // From the page: visibility, and the back gesture or button.
    void SetHidden(bool hidden);
    void RequestBack() { backRequested = true; }
    // The length of a simulation step (FixedStepClock::kStep unless a replay has its own).
    void SetStep(float seconds) { clock = FixedStepClock(seconds); }
    // A touch on the page beside the canvas: a tap in the middle of the view.
    void RequestTap() { tapRequested = true; }
    int64_t FramesShown() const { return framesShown; }
    // From the page: the first task after a frame's, once the browser has shown that frame.
    void AfterFrame();

private:
    WebDriver() = default;
    static void FrameThunk(void* driver);
    void Frame();
    void PollEvents();
    void InjectTap(InputState& input);
    // Tells the page when the home screen, where the back key quits, comes and goes.
    void ReportHome();
    // Matches the drawing buffer to the canvas's size on the page times the buffer ratio.
    void FitCanvas();
    Vec2 DrawableSize() const;

    SDL_Window* window = nullptr;
    void* context = nullptr;
    std::unique_ptr<GlRenderer> renderer;
    EventPump pump;
    BufferRatio bufferRatio;
    FrameHooks hooks;
    FrameSession* session = nullptr;
    std::function<void()> onBackground;
    std::function<void()> onForeground;
    std::function<void()> onFrame;
    std::function<bool()> idle;
    // Page clock (ms) at the start of the previous frame; negative before the first and after
    // the page comes back, so that the hidden time is no step of the game.
    double frameStartMs = -1.0;
    // Page clock as the task after the latest frame began: the browser was done showing it.
    double afterFrameMs = -1.0;
    // Measured frames to whole simulation steps, so that a played run can be replayed.
    FixedStepClock clock;
    bool hidden = false;
    bool backRequested = false;
    bool tapRequested = false;
    bool tapReleasePending = false;
    // Whether the page was last told the game is on its home screen (-1: not told yet).
    int atHome = -1;
    int64_t framesShown = 0;
};
