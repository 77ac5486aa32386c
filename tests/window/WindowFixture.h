#pragma once
// One real window (SDL2 + GLES 3.0; Mesa's llvmpipe under Xvfb) shared by a suite, a fresh
// engine per test, the game booted in it, and small scene and pixel helpers.
#include "desktop/FrameImage.h"
#include "desktop/WindowDriver.h"
#include "engine/EngineCore.h"
#include "engine/MemoryPrefs.h"
#include "engine/RecordingAudio.h"
#include "platform/App.h"
#include "platform/Audio.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Rendering.h"
#include "platform/Ui.h"
#include "scenes/GameScenes.h"
#include "scenes/Sprites.h"
#include "support/TestGame.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Runs a fixed number of frames and records what the driver reports.
class TestSession : public FrameSession {
public:
    explicit TestSession(int64_t limit = 1) : limit(limit) {}
    void ApplyInput(InputState& input) override {
        if (onInput) {
            onInput(input);
        }
        seen.push_back(input);
    }
    void AfterFrame(double micros) override {
        ++frames;
        cpuMicros.push_back(micros);
    }
    bool Done() const override { return frames >= limit; }

    int64_t limit;
    int64_t frames = 0;
    std::function<void(InputState&)> onInput;
    std::vector<InputState> seen;
    std::vector<double> cpuMicros;
};

// SDL events as the window would queue them; window coordinates from the top left.
inline SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

inline SDL_Event Key(SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.repeat = repeat;
    e.key.keysym.sym = key;
    return e;
}

inline SDL_Event Typed(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
    return e;
}

class WindowTest : public ::testing::Test {
public:
    static constexpr int width = 540;
    static constexpr int height = 960;

    // One window for the whole run: under Xvfb, closing the last connection resets the server,
    // and a window opened during that reset fails. The test environment closes it at the end.
    static void SetUpTestSuite() {
        if (!driver) {
            std::string error;
            driver = WindowDriver::Open({width, height, false, false}, error);
            openError = error;
        }
    }
    static void TearDownTestSuite() {
        EngineCore::Reset();
        Camera::SetMain(nullptr);
    }
    static void CloseWindow() { driver.reset(); }

protected:
    void SetUp() override {
        ASSERT_NE(driver, nullptr) << "no window (run under xvfb-run): " << openError;
        EngineCore::Reset();
        Camera::SetMain(nullptr);
        App::ResetQuit();
    }
    void TearDown() override {
        EngineCore::Reset();
        Camera::SetMain(nullptr);
        App::ResetQuit();
    }

    // Runs one frame and returns what it drew.
    FrameImage Render() {
        TestSession session;
        FrameImage image;
        driver->Step(session, &image);
        return image;
    }

    static Camera& MakeCamera(Vec3 position, Vec3 euler, float size = 5.0f,
                              Color background = Color(1.0f)) {
        SceneObject& o = Objects::Create("camera");
        o.GetTransform().SetLocalPosition(position);
        o.GetTransform().SetLocalEulerAngles(euler);
        Camera& camera = o.Add<Camera>();
        camera.orthographicSize = size;
        camera.background = background;
        Camera::SetMain(&camera);
        return camera;
    }

    // A unit cube centred on its origin, 24 vertices; without normals the renderer makes them.
    static std::shared_ptr<const Mesh> Cube(bool withNormals) {
        auto mesh = std::make_shared<Mesh>();
        const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (const Vec3& n : axes) {
            for (const float sign : {1.0f, -1.0f}) {
                const Vec3 normal = n * sign;
                const Vec3 u = Vec3(normal.y, normal.z, normal.x);
                const Vec3 v = glm::cross(normal, u);
                const uint32_t base = uint32_t(mesh->vertices.size());
                for (const Vec2 c : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
                    mesh->vertices.push_back(0.5f * (normal + c.x * u + c.y * v));
                    if (withNormals) {
                        mesh->normals.push_back(normal);
                    }
                }
                for (const uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
                    mesh->triangles.push_back(base + i);
                }
            }
        }
        return mesh;
    }

    static SceneObject& MakeBox(const char* name, Vec3 position, Vec3 scale,
                                std::shared_ptr<Material> material,
                                std::shared_ptr<const Mesh> mesh = Cube(true)) {
        SceneObject& o = Objects::Create(name);
        o.GetTransform().SetLocalPosition(position);
        o.GetTransform().SetLocalScale(scale);
        o.Add<MeshFilter>().mesh = std::move(mesh);
        o.Add<MeshRenderer>().sharedMaterial = std::move(material);
        return o;
    }

    static std::shared_ptr<Material> Colored(const char* shader, Color color) {
        auto m = std::make_shared<Material>(shader);
        m->SetColor("_Color", color);
        return m;
    }

    // A canvas over a white background (the camera's clear colour).
    static SceneObject& MakeCanvas() {
        MakeCamera({0.0f, 0.0f, -10.0f}, Vec3(0.0f));
        SceneObject& o = Objects::Create("canvas");
        o.Add<Canvas>();
        return o;
    }

    static SceneObject& MakeWidget(SceneObject& parent, Vec2 anchor, Vec2 pivot, Vec2 position,
                                   Vec2 size) {
        SceneObject& o = Objects::Create("widget", &parent.GetTransform());
        RectTransform& rt = o.Add<RectTransform>();
        rt.anchorMin = anchor;
        rt.anchorMax = anchor;
        rt.pivot = pivot;
        rt.anchoredPosition = position;
        rt.sizeDelta = size;
        return o;
    }

    static inline std::unique_ptr<WindowDriver> driver;
    static inline std::string openError;
};

// The game booted in the window as the driver starts it, on a store in memory and silent audio;
// its first frame loads the boot scene.
class GameWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        SetPrefs(&prefs);
        SetAudio(&audio);
        TestGame::ResetProcessState();
        Random::Seed(3);
        RegisterSprites();
        RegisterGameScenes();
        EngineCore::Get().Boot();
    }

    MemoryPrefs prefs;
    RecordingAudio audio;
};

// Dominant-channel tests that tolerate lighting and multisampled edges.
inline bool Reddish(glm::u8vec4 p) {
    return p.r > 120 && p.g < 70 && p.b < 70;
}
inline bool Greenish(glm::u8vec4 p) {
    return p.g > 120 && p.r < 70 && p.b < 70;
}
inline bool Blueish(glm::u8vec4 p) {
    return p.b > 120 && p.r < 70 && p.g < 70;
}
inline bool White(glm::u8vec4 p) {
    return p.r > 245 && p.g > 245 && p.b > 245;
}
inline bool Near(glm::u8vec4 p, Color expected, int tolerance = 6) {
    const glm::ivec3 e = glm::ivec3(glm::round(Vec3(expected) * 255.0f));
    return std::abs(int(p.r) - e.r) <= tolerance && std::abs(int(p.g) - e.g) <= tolerance &&
           std::abs(int(p.b) - e.b) <= tolerance;
}

// Found by argument lookup when a check prints a pixel.
namespace glm {
inline std::ostream& operator<<(std::ostream& os, u8vec4 p) {
    return os << "rgba(" << int(p.r) << ", " << int(p.g) << ", " << int(p.b) << ", " << int(p.a)
              << ")";
}
} // namespace glm
