// The page's entry points: main boots the game from the address's options; the page calls the
// exported functions for hiding, the back gesture, and what its tests read.
#include "config/CommandLine.h"
#include "engine/EngineCore.h"
#include "engine/UiLayout.h"
#include "platform/Prefs.h"
#include "web/FetchTransport.h"
#include "web/WebApp.h"
#include "web/WebDriver.h"

#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

namespace {
// Lives as long as the page: the browser runs its frames after main returns.
std::unique_ptr<WebApp> app;
// Text handed to the page; valid until the next call.
std::string answer;

// The page's driver, or null before the start has opened the window.
WebDriver* LiveDriver() {
    return app ? app->Driver() : nullptr;
}
} // namespace

int main(int argc, char** argv) {
    const auto parsed = CommandLine::Parse(argc, argv);
    if (!parsed.Ok()) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return 2;
    }
    app = std::make_unique<WebApp>(parsed.options);
    app->Start();
    return 0;
}

extern "C" {
EMSCRIPTEN_KEEPALIVE void hueroll_start_continue() {
    if (app) {
        app->Continue();
    }
}

EMSCRIPTEN_KEEPALIVE void hueroll_after_frame() {
    if (WebDriver* driver = LiveDriver()) {
        driver->AfterFrame();
    }
}

EMSCRIPTEN_KEEPALIVE void hueroll_set_hidden(int hidden) {
    if (WebDriver* driver = LiveDriver()) {
        driver->SetHidden(hidden != 0);
    }
}

EMSCRIPTEN_KEEPALIVE void hueroll_back() {
    if (WebDriver* driver = LiveDriver()) {
        driver->RequestBack();
    }
}

// A gesture of the page's: the sound device may open.
EMSCRIPTEN_KEEPALIVE void hueroll_open_sound() {
    if (app) {
        app->OpenSound();
    }
}

EMSCRIPTEN_KEEPALIVE void hueroll_tap() {
    if (WebDriver* driver = LiveDriver()) {
        driver->RequestTap();
    }
}

EMSCRIPTEN_KEEPALIVE const char* hueroll_stats() {
    answer = app ? app->Stats() : std::string();
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* hueroll_last_replay() {
    answer = app ? app->LastReplayLink() : std::string();
    return answer.c_str();
}

// The latest run's link text when it made a new best score, for the page to offer; else empty.
EMSCRIPTEN_KEEPALIVE const char* hueroll_new_best_link() {
    answer = app ? app->NewBestLink() : std::string();
    return answer.c_str();
}

// "key=value" lines of the saved preferences as the game holds them.
EMSCRIPTEN_KEEPALIVE const char* hueroll_prefs() {
    answer.clear();
    for (const auto& [key, value] : Prefs().All()) {
        answer += key + "=" + std::to_string(value) + "\n";
    }
    return answer.c_str();
}

// Text into the input field whose end-of-edit listener is "Class.Operation", and the edit
// ended, as the --script "enter" action does; 1 when there was such a field.
EMSCRIPTEN_KEEPALIVE int hueroll_enter(const char* name, const char* text) {
    return EngineCore::Get().EnterText(name, text) ? 1 : 0;
}

// The page's answer to a request of the online games service.
EMSCRIPTEN_KEEPALIVE void hueroll_fetch_done(int id, int status, const char* body, int retryAfter) {
    FetchTransport::Answered(id, status, body, retryAfter);
}

// "x y" in drawing-buffer pixels (y up) of the active control bound to "Class.Operation", or
// empty: the page's tests touch the real button there.
EMSCRIPTEN_KEEPALIVE const char* hueroll_control_position(const char* name) {
    const auto position = EngineCore::Get().ControlPosition(name);
    answer = position ? std::to_string(position->x) + " " + std::to_string(position->y) : "";
    return answer.c_str();
}
}

// What the page's tests measure on the shown screen, one line each, rectangles in drawing-buffer
// pixels (y up): "button NAME X0 Y0 X1 Y1" for every control that takes a press or a text
// (where a press counts), and "text NAME X0 Y0 X1 Y1 R G B A PX" for every visible text (colour
// 0..1, font size in pixels).
extern "C" EMSCRIPTEN_KEEPALIVE const char* hueroll_widgets() {
    std::ostringstream out;
    const Vec2 screen = EngineCore::Get().Input().screenSize;
    for (const auto& o : EngineCore::Get().AllObjects()) {
        if (!o->ActiveInHierarchy() || o->Get<RectTransform>() == nullptr) {
            continue;
        }
        const auto* button = o->Get<UiButton>();
        const auto* text = o->Get<Text>();
        const bool pressable = (button && button->interactable) || o->Get<InputField>();
        const bool readable = text && text->enabled && !text->text.empty() && text->color.a > 0.0f;
        if (!pressable && !readable) {
            continue;
        }
        const LayoutFrame frame = LayoutOf(*o, screen);
        const auto r = pressable ? Ui::TouchTarget(*o, screen) : frame.rect;
        out << (pressable ? "button " : "text ") << o->name << ' ' << r.min.x << ' ' << r.min.y
            << ' ' << r.max.x << ' ' << r.max.y;
        if (!pressable) {
            const Color c = text->color;
            out << ' ' << c.r << ' ' << c.g << ' ' << c.b << ' ' << c.a << ' '
                << text->fontSize * frame.unit.y;
        }
        out << '\n';
    }
    answer = out.str();
    return answer.c_str();
}
