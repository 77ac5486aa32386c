#include "desktop/WindowDriver.h"

#include "desktop/FrameImage.h"
#include "desktop/LoadedLibraries.h"
#include "platform/App.h"
#include "platform/Rendering.h"
#include "platform/Time.h"
#include "render/GlRenderer.h"

#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {
// SDL falls back to windowless drivers when there is no display; unless asked for by name,
// that counts as having no display.
bool IsWindowless(const char* driver) {
    if (driver == nullptr) {
        return true;
    }
    const bool windowless =
        std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    return windowless && (requested == nullptr || std::strcmp(requested, driver) != 0);
}

// Desktop Linux without DISPLAY or WAYLAND_DISPLAY has no display to open; asking SDL would
// only add the display libraries' own complaints to the one line the caller prints. An explicit
// SDL_VIDEODRIVER (kmsdrm on a console, say) is always tried.
const char* MissingDisplay() {
#if defined(__linux__) && !defined(__ANDROID__)
    auto unset = [](const char* name) {
        const char* value = std::getenv(name);
        return value == nullptr || *value == '\0';
    };
    if (unset("DISPLAY") && unset("WAYLAND_DISPLAY") && unset("SDL_VIDEODRIVER")) {
        return "neither DISPLAY nor WAYLAND_DISPLAY is set";
    }
#endif
    return nullptr;
}

} // namespace

std::unique_ptr<WindowDriver> WindowDriver::Open(const WindowOptions& options, std::string& error) {
    if (const char* missing = MissingDisplay()) {
        error = missing;
        return nullptr;
    }
    EventPump::PrepareHints();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // From here the driver owns the video subsystem and releases it however Open ends.
    std::unique_ptr<WindowDriver> driver(new WindowDriver());
    if (IsWindowless(SDL_GetCurrentVideoDriver())) {
        error = std::string("no windowing system, only SDL's ") +
                (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "null") + " driver";
        return nullptr;
    }
    if (!driver->CreateWindowAndContext(options, error)) {
        return nullptr;
    }
    driver->renderer = GlRenderer::Create(error, options.adaptiveScale);
    if (!driver->renderer) {
        return nullptr;
    }
    driver->frequency = SDL_GetPerformanceFrequency();
    driver->frameRate = options.frameRate;
    driver->hooks.pollEvents = [d = driver.get()] { d->PollEvents(*d->session); };
    driver->hooks.render = [d = driver.get()] {
        d->renderer->Render(d->DrawableSize(), d->pump.Editing());
    };
    App::SetUrlOpener([](std::string_view url) { SDL_OpenURL(std::string(url).c_str()); });
    return driver;
}

bool WindowDriver::CreateWindowAndContext(const WindowOptions& options, std::string& error) {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    // No multisampling: the scene is smoothed by the renderer's own pass. The window's depth
    // buffer is for the UI's mesh images (the scene has its own offscreen).
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window = SDL_CreateWindow("Hueroll", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              options.width, options.height, flags);
    if (window == nullptr) {
        error = SDL_GetError();
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        error = SDL_GetError();
        SDL_DestroyWindow(window);
        window = nullptr;
        return false;
    }
    SDL_GL_MakeCurrent(window, context);
    SDL_GL_SetSwapInterval(0);
    // SDL starts with text input on; it is on only while an input field is edited.
    SDL_StopTextInput();
    return true;
}

WindowDriver::~WindowDriver() {
    KeepLoadedLibrariesToTheEnd();
    if (context != nullptr) {
        // GL objects go while their context is still current.
        renderer.reset();
        SDL_GL_DeleteContext(context);
        App::SetUrlOpener(nullptr);
    }
    if (window != nullptr) {
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowDriver::SetLifecycle(std::function<void()> background,
                                std::function<void()> foreground) {
    onBackground = std::move(background);
    onForeground = std::move(foreground);
}

int WindowDriver::Run(FrameSession& frameSession, const std::string& screenshotPath) {
    FrameImage shot;
    while (!frameSession.Done() && !App::QuitRequested()) {
        Frame(frameSession);
        const bool last = frameSession.Done() || App::QuitRequested();
        if (last && !screenshotPath.empty()) {
            const Vec2 size = DrawableSize();
            shot = FrameImage::ReadBackBuffer(int(size.x), int(size.y));
        }
        Present();
    }
    if (!screenshotPath.empty() && !shot.WritePng(screenshotPath)) {
        std::fprintf(stderr, "hueroll: cannot write the screenshot %s\n", screenshotPath.c_str());
        return 1;
    }
    return 0;
}

void WindowDriver::Step(FrameSession& frameSession, FrameImage* capture) {
    Frame(frameSession, 1);
    if (capture != nullptr) {
        const Vec2 size = DrawableSize();
        *capture = FrameImage::ReadBackBuffer(int(size.x), int(size.y));
    }
    Present();
}

Vec2 WindowDriver::DrawableSize() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return {float(w), float(h)};
}

double WindowDriver::Seconds(uint64_t counts) const {
    return double(counts) / double(frequency);
}

void WindowDriver::Frame(FrameSession& frameSession, int minSteps) {
    session = &frameSession;
    uint64_t start = SDL_GetPerformanceCounter();
    const double shown = frameStart == 0 ? clock.Step() : Seconds(start - frameStart);
    frameStart = start;
    clock.Run(std::max(clock.Steps(shown), minSteps), frameSession, hooks, [&] {
        const uint64_t end = SDL_GetPerformanceCounter();
        // Time held in the background belongs to no frame: the next step starts after it.
        frameStart += heldCounts;
        frameSession.AfterFrame(Seconds(end - start - heldCounts) * 1e6);
        heldCounts = 0;
        start = end;
    });
}

void WindowDriver::PollEvents(FrameSession& frameSession) {
    if (eachFrame) {
        eachFrame();
    }
    InputState& input = EngineCore::Get().Input();
    const Vec2 drawable = DrawableSize();
    int windowW = 0;
    int windowH = 0;
    SDL_GetWindowSize(window, &windowW, &windowH);
    const EventPump::Outcome outcome =
        pump.Pump(input, drawable, Vec2(float(windowW), float(windowH)));
    // Before the first-frame steps, which may size things to the view.
    if (Camera* camera = Camera::Main(); camera && drawable.y > 0.0f) {
        camera->aspect = drawable.x / drawable.y;
    }
    if (outcome == EventPump::Outcome::Background) {
        HoldInBackground();
    }
    frameSession.ApplyInput(input);
}

void WindowDriver::HoldInBackground() {
    const uint64_t start = SDL_GetPerformanceCounter();
    if (onBackground) {
        onBackground();
    }
    SDL_Event event;
    while (SDL_WaitEvent(&event) != 0) {
        if (event.type == SDL_QUIT || event.type == SDL_APP_TERMINATING ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
            App::Quit();
            break;
        }
        if (EventPump::IsForeground(event)) {
            break;
        }
    }
    if (onForeground) {
        onForeground();
    }
    heldCounts += SDL_GetPerformanceCounter() - start;
}

void WindowDriver::Present() {
    SDL_GL_SwapWindow(window);
    const int fps = frameRate > 0 ? frameRate : Time::TargetFrameRate();
    const double frameMicros = Seconds(SDL_GetPerformanceCounter() - frameStart) * 1e6;
    renderer->FrameShown(frameMicros, fps > 0 ? 1e6 / fps : 0.0);
    if (!heapTrimmed && renderer->Prepared()) {
        // Compiling the shaders left megabytes of freed heap behind, which the allocator keeps
        // unless asked: nothing compiles again.
        malloc_trim(0);
        heapTrimmed = true;
    }
    if (session != nullptr) {
        session->FrameShown(frameMicros);
    }
    if (fps <= 0) {
        nextFrameAt = {};
        return;
    }
    // One sleep to an absolute deadline a frame: a late frame moves the deadline on rather than
    // hurrying the next ones, and a short oversleep is made up by the next frame's sleep.
    const auto now = std::chrono::steady_clock::now();
    const auto period = std::chrono::nanoseconds(1'000'000'000 / fps);
    nextFrameAt = nextFrameAt + period < now ? now : nextFrameAt + period;
    std::this_thread::sleep_until(nextFrameAt);
}
