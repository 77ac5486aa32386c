#include "web/WebDriver.h"

#include "platform/App.h"
#include "platform/Rendering.h"
#include "render/GlRenderer.h"
#include "world/MainState.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

namespace {
constexpr const char* kCanvas = "#canvas";

void OpenInNewTab(std::string_view url) {
    const std::string text(url);
    // clang-format off
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, text.c_str());
    // clang-format on
}
} // namespace

std::unique_ptr<WebDriver> WebDriver::Open(std::string& error) {
    EventPump::PrepareHints();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<WebDriver> driver(new WebDriver());
    double cssW = 0.0;
    double cssH = 0.0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // No multisampling, as on the desktop: the draw scale smooths with FXAA where frames allow,
    // and a multisampled buffer costs every frame's fill and resolve (and, where the browser
    // composites in software, the copy it reads back at each commit).
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    // In page units, without SDL's high-DPI sizing: each canvas size SDL sets reallocates the
    // context's drawing buffer, and FitCanvas sets the one it keeps; at the page's own size the
    // ones SDL sets first are the smallest they can be.
    driver->window = SDL_CreateWindow("Hueroll", 0, 0, std::max(1, int(cssW)),
                                      std::max(1, int(cssH)), SDL_WINDOW_OPENGL);
    if (driver->window == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    // The buffer's size before the context is current: a resize in the first frame would
    // reallocate the drawing buffer there.
    driver->FitCanvas();
    // The page made the context on this canvas with the same attributes when it checked for
    // WebGL 2 (web/page.js); the browser hands that one back.
    driver->context = SDL_GL_CreateContext(driver->window);
    if (driver->context == nullptr) {
        error = std::string("no WebGL 2 context (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_GL_MakeCurrent(driver->window, driver->context);
    SDL_StopTextInput();
    // The programs build on the GPU while the start does other work; FinishRenderer waits.
    driver->renderer = GlRenderer::Begin();
    driver->hooks.pollEvents = [d = driver.get()] { d->PollEvents(); };
    driver->hooks.render = [d = driver.get()] {
        d->renderer->Render(d->DrawableSize(), d->pump.Editing());
    };
    App::SetUrlOpener(OpenInNewTab);
    return driver;
}

bool WebDriver::FinishRenderer(std::string& error) {
    if (!renderer->Finish(error)) {
        return false;
    }
    renderer->Prewarm();
    return true;
}

WebDriver::~WebDriver() {
    emscripten_cancel_main_loop();
    renderer.reset();
    if (context != nullptr) {
        SDL_GL_DeleteContext(context);
        App::SetUrlOpener(nullptr);
    }
    if (window != nullptr) {
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WebDriver::SetLifecycle(std::function<void()> background, std::function<void()> foreground) {
    onBackground = std::move(background);
    onForeground = std::move(foreground);
}

void WebDriver::Start(FrameSession& frameSession) {
    session = &frameSession;
    // Frame rate 0: on the browser's animation frames. No simulated infinite loop, so Start
    // returns and main can end while the page keeps running.
    emscripten_set_main_loop_arg(&WebDriver::FrameThunk, this, 0, 0);
}

void WebDriver::FrameThunk(void* driver) {
    static_cast<WebDriver*>(driver)->Frame();
}

void WebDriver::AfterFrame() {
    afterFrameMs = emscripten_get_now();
    if (idle && !idle()) {
        idle = nullptr;
    }
}

void WebDriver::SetHidden(bool nowHidden) {
    if (nowHidden == hidden) {
        return;
    }
    hidden = nowHidden;
    if (hidden) {
        emscripten_pause_main_loop();
        if (onBackground) {
            onBackground();
        }
        return;
    }
    if (onForeground) {
        onForeground();
    }
    frameStartMs = -1.0;
    emscripten_resume_main_loop();
}

void WebDriver::Frame() {
    if (session->Done()) {
        emscripten_cancel_main_loop();
        if (onBackground) {
            onBackground();
        }
        return;
    }
    if (App::QuitRequested()) {
        // A page cannot close itself: on the home screen the page holds no history entry of its
        // own, so going back leaves it where there is somewhere to go back to, and plays on
        // where not (the next back gesture then leaves the tab or the installed app).
        App::ResetQuit();
        if (onBackground) {
            onBackground();
        }
        // clang-format off
        EM_ASM({ history.back(); });
        // clang-format on
        if (onForeground) {
            onForeground();
        }
    }
    FitCanvas();
    const double start = emscripten_get_now();
    const double shown = frameStartMs < 0.0 ? clock.Step() : (start - frameStartMs) / 1000.0;
    if (frameStartMs >= 0.0) {
        // The thread's time on the previous frame: ours, then the browser's showing it (on a
        // large canvas the larger part where compositing is in software).
        const double busy = afterFrameMs > frameStartMs ? afterFrameMs - frameStartMs : 0.0;
        bufferRatio.FrameInterval(start - frameStartMs, busy);
    }
    frameStartMs = start;
    double stepStart = start;
    clock.Run(clock.Steps(shown), *session, hooks, [&] {
        const double end = emscripten_get_now();
        session->AfterFrame((end - stepStart) * 1000.0);
        stepStart = end;
    });
    // The browser shows the frame after this returns: the whole frame is our work.
    session->FrameShown((emscripten_get_now() - start) * 1000.0);
    ReportHome();
    if (onFrame) {
        onFrame();
    }
    // A task of its own after the browser's work on this frame, which it times; the work that
    // may wait runs there, so that it and a frame are never one long task together.
    // clang-format off
    EM_ASM({ Module.huerollAfterFrame(); });
    // clang-format on
    if (++framesShown == 1) {
        // clang-format off
        EM_ASM({ if (Module.huerollFirstFrame) Module.huerollFirstFrame(); });
        // clang-format on
    }
}

void WebDriver::PollEvents() {
    InputState& input = EngineCore::Get().Input();
    const Vec2 drawable = DrawableSize();
    int windowW = 0;
    int windowH = 0;
    SDL_GetWindowSize(window, &windowW, &windowH);
    // The page reports hiding itself; SDL's own visibility events change nothing here.
    pump.Pump(input, drawable, Vec2(float(windowW), float(windowH)));
    if (backRequested) {
        input.backPressed = true;
        backRequested = false;
    }
    InjectTap(input);
    if (Camera* camera = Camera::Main(); camera && drawable.y > 0.0f) {
        camera->aspect = drawable.x / drawable.y;
    }
    session->ApplyInput(input);
}

void WebDriver::FitCanvas() {
    double cssW = 0.0;
    double cssH = 0.0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    bufferRatio.Fit(cssW, cssH, emscripten_get_device_pixel_ratio());
    const double ratio = bufferRatio.Ratio();
    int bufferW = 0;
    int bufferH = 0;
    emscripten_get_canvas_element_size(kCanvas, &bufferW, &bufferH);
    const int wantW = std::max(1, int(std::lround(cssW * ratio)));
    const int wantH = std::max(1, int(std::lround(cssH * ratio)));
    int windowW = 0;
    int windowH = 0;
    SDL_GetWindowSize(window, &windowW, &windowH);
    const int pageW = std::max(1, int(std::lround(cssW)));
    const int pageH = std::max(1, int(std::lround(cssH)));
    if (windowW != pageW || windowH != pageH) {
        // SDL keeps its window in page units (for the pointer); it sizes the buffer from them,
        // which the size below replaces.
        SDL_SetWindowSize(window, pageW, pageH);
    }
    if (wantW != bufferW || wantH != bufferH || windowW != pageW || windowH != pageH) {
        emscripten_set_canvas_element_size(kCanvas, wantW, wantH);
    }
}

// Pressed in one frame, released in the next, as a touch of the canvas would be.
void WebDriver::InjectTap(InputState& input) {
    if (tapReleasePending) {
        input.pointerReleased = true;
        input.pointerHeld = false;
        tapReleasePending = false;
    } else if (tapRequested) {
        input.pointerPosition = input.screenSize * 0.5f;
        input.pointerPressed = true;
        input.pointerHeld = true;
        tapReleasePending = true;
    }
    tapRequested = false;
}

void WebDriver::ReportHome() {
    const int home = MainState::GetState() == MainState::State::Home ? 1 : 0;
    if (home == atHome) {
        return;
    }
    atHome = home;
    // clang-format off
    EM_ASM({ if (Module.huerollAtHome) Module.huerollAtHome($0 !== 0); }, home);
    // clang-format on
}

Vec2 WebDriver::DrawableSize() const {
    int w = 0;
    int h = 0;
    emscripten_get_canvas_element_size(kCanvas, &w, &h);
    return {float(w), float(h)};
}
