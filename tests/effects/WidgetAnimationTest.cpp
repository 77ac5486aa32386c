/*
 * Runs the widget behaviours on the engine core and checks their motion frame by frame. The base
 * fixture resets the engine, spawns a widget with its fields set beforehand and feeds pointer
 * input for single frames. PressZoomTest adds a camera and a button in the scene; CanvasButtonTest
 * adds a canvas, a recording audio device and an operation to count clicks. Both extend the base
 * SetUp(), which must run first because it resets the engine.
 */
#include "audio/InputAudio.h"
#include "audio/MainAudio.h"
#include "effects/OnClickButton.h"
#include "effects/OnClickCanvasButton.h"
#include "effects/RotateY.h"
#include "effects/ScaleInOut.h"
#include "effects/UIShaker.h"
#include "effects/UISpread.h"

#include "engine/EngineCore.h"
#include "engine/RecordingAudio.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Rendering.h"
#include "platform/Time.h"
#include "platform/Ui.h"
#include "scenes/Clips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {
// A power of two, so that sums of steps are exact.
constexpr float kStep = 1.0f / 64.0f;

class WidgetAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineCore::Reset();
        Random::Seed(3);
        // Swallows log output during the test; TearDown() removes the sink again.
        Log::SetSink([](std::string_view) {});
    }
    void TearDown() override {
        // The main camera is a global setting, so it is cleared to keep the next test from seeing
        // this one's camera.
        Camera::SetMain(nullptr);
        Log::SetSink(nullptr);
    }

    // An object carrying a T, made the way scenes make them: fields set before creation steps.
    template <class T>
    T& Spawn(const std::function<void(SceneObject&, T&)>& set = nullptr,
             Transform* parent = nullptr) {
        // Capturing by reference is enough here, because the recipe is used up before this
        // function returns.
        Template recipe([&set](Transform* p) -> SceneObject& {
            SceneObject& o = Objects::Create("widget", p);
            T& behaviour = o.Add<T>();
            if (set) {
                set(o, behaviour);
            }
            return o;
        });
        return *Objects::Spawn(recipe, parent).template Get<T>();
    }

    void Frame() { EngineCore::Get().RunFrame(kStep); }

    // One frame with the pointer at `pixel`, pressed and/or released in it.
    void PointerFrame(Vec2 pixel, bool pressed = false, bool released = false) {
        // Both flags are cleared after the frame, so a press or release lasts exactly one. The
        // position stays, so a plain Frame() afterwards still has the pointer there.
        InputState& in = EngineCore::Get().Input();
        in.pointerPosition = pixel;
        in.pointerPressed = pressed;
        in.pointerReleased = released;
        Frame();
        in.pointerPressed = false;
        in.pointerReleased = false;
    }

    Vec2 ScreenCentre() const { return EngineCore::Get().Input().screenSize * 0.5f; }
};

TEST_F(WidgetAnimationTest, RotateYTurnsAboutItsOwnYAxis) {
    struct Spin {
        int32_t rotateRight;
        float degreesPerSecond;
    };
    // A positive rotateRight turns by a negative angle about y, so speed 90 gives -90 degrees per
    // second.
    const Spin spins[] = {{1, -90.0f}, {-1, 90.0f}};
    for (const Spin& spin : spins) {
        SCOPED_TRACE(spin.rotateRight);
        EngineCore::Reset();
        const Vec3 tilt{30.0f, 0.0f, 20.0f};
        RotateY& rotate = Spawn<RotateY>([&](SceneObject& o, RotateY& r) {
            o.GetTransform().SetLocalEulerAngles(tilt);
            r.speed = 90.0f;
            r.rotateRight = spin.rotateRight;
        });
        // 32 frames of 1/64 s are half a second, a turn of 45 degrees.
        for (int frame = 0; frame < 32; ++frame) {
            Frame();
        }
        // The spin stands on the right of the tilt, so it turns about the object's own tilted axis
        // and not about the parent's.
        const Quat expected =
            QuatFromEuler(tilt) * QuatAngleAxis(spin.degreesPerSecond * 0.5f, {0.0f, 1.0f, 0.0f});
        // A quaternion and its negative describe the same rotation, so the sign of the dot product
        // is dropped.
        EXPECT_NEAR(std::abs(glm::dot(rotate.GetTransform().LocalRotation(), expected)), 1.0f,
                    1e-5f);
    }
}

TEST_F(WidgetAnimationTest, RotateYDrawsItsDirectionAgainOnEveryEnable) {
    RotateY& rotate = Spawn<RotateY>([](SceneObject&, RotateY& r) { r.randomDirect = true; });
    std::set<int32_t> seen;
    // 40 draws make it very unlikely to miss a direction, and the fixed seed keeps the outcome the
    // same from run to run.
    for (int i = 0; i < 40; ++i) {
        rotate.Owner().SetActive(false);
        rotate.Owner().SetActive(true);
        seen.insert(rotate.rotateRight);
    }
    EXPECT_EQ(seen, (std::set<int32_t>{-1, 1}));
}

// A scene-object button seen by a camera at -z looking along +z: the screen centre hits it.
class PressZoomTest : public WidgetAnimationTest {
protected:
    class CountingButton : public OnClickButton {
    public:
        const char* ClassName() const override { return "CountingButton"; }
        void ClickedButton() override { ++clicks; }
        int clicks = 0;
    };

    void SetUp() override {
        WidgetAnimationTest::SetUp();
        Template cameraRecipe([](Transform* p) -> SceneObject& {
            SceneObject& o = Objects::Create("camera", p);
            o.GetTransform().SetLocalPosition({0.0f, 0.0f, -10.0f});
            Camera& camera = o.Add<Camera>();
            camera.aspect = 540.0f / 960.0f;
            return o;
        });
        Camera::SetMain(Objects::Spawn(cameraRecipe).Get<Camera>());
        button = &Spawn<CountingButton>([](SceneObject&, CountingButton& b) {
            // 8 frames to grow and 16 to shrink back.
            b.timeZoomOut = 0.125f;
            b.timeZoomIn = 0.25f;
        });
    }

    float ScaleX() const { return button->GetTransform().LocalScale().x; }

    // Largest change of one frame: the faster zoom (out) over 0.2 of scale.
    static constexpr float maxStep = 0.2f * kStep / 0.125f + 1e-5f;
    const Vec2 away{5.0f, 5.0f};
    CountingButton* button = nullptr;
};

TEST_F(PressZoomTest, HoverZoomsContinueFromTheReachedScale) {
    // The test adds no collider itself, so the button must have brought one; without it the
    // pointer would have nothing to hit.
    ASSERT_NE(button->Owner().Get<BoxCollider>(), nullptr);
    struct Phase {
        bool over;
        int frames;
    };
    // The short phases break off a zoom halfway, for example after 4 of 8 growing frames. The last
    // two are long enough for a full zoom in either direction.
    const Phase phases[] = {{true, 4}, {false, 3}, {true, 5}, {false, 2}, {true, 20}, {false, 30}};
    float previous = 1.0f;
    for (const Phase& phase : phases) {
        for (int frame = 0; frame < phase.frames; ++frame) {
            PointerFrame(phase.over ? ScreenCentre() : away);
            const float now = ScaleX();
            // The limit is 0.2 * (1/64) / 0.125 = 0.025 plus rounding. A zoom that restarted from
            // a fixed scale would jump by more.
            EXPECT_LE(std::abs(now - previous), maxStep) << "no jump back to a start scale";
            if (phase.over) {
                EXPECT_GE(now, previous - 1e-5f);
            } else {
                EXPECT_LE(now, previous + 1e-5f);
            }
            EXPECT_GE(now, 1.0f);
            EXPECT_LE(now, 1.2f + 1e-5f);
            previous = now;
        }
    }
    // The zoom in writes nothing at its end: it rests one step short of the rest scale.
    EXPECT_GT(ScaleX(), 1.0f);
    // One step of the slower zoom is 0.2 * (1/64) / 0.25 = 0.0125, the most that may be left over.
    EXPECT_LE(ScaleX(), 1.0f + 0.2f * kStep / 0.25f + 1e-5f);
    EXPECT_EQ(button->clicks, 0);
}

TEST_F(PressZoomTest, ReleaseClicksOnceAndIsIgnoredWhileTheClickZoomPlays) {
    // Ten frames complete the 8-frame hover zoom, so the click comes with the button at its full
    // size.
    for (int frame = 0; frame < 10; ++frame) {
        PointerFrame(ScreenCentre());
    }
    PointerFrame(ScreenCentre(), true, false);
    PointerFrame(ScreenCentre(), false, true);
    EXPECT_EQ(button->clicks, 1);
    EXPECT_TRUE(button->running);

    float previous = ScaleX();
    float peak = previous;
    // Every frame of the click zoom moves on smoothly, whatever the pointer does.
    auto watch = [&](Vec2 pixel, bool pressed, bool released) {
        PointerFrame(pixel, pressed, released);
        EXPECT_LE(std::abs(ScaleX() - previous), maxStep) << "hover does not restart it";
        previous = ScaleX();
        peak = std::max(peak, previous);
    };
    // Presses and releases on, off and again on the button, six frames in all, while the click
    // zoom is still playing.
    const Vec2 path[] = {ScreenCentre(), away, ScreenCentre()};
    for (const Vec2 pixel : path) {
        watch(pixel, true, false);
        watch(pixel, false, true);
        EXPECT_EQ(button->clicks, 1) << "a release while the click zoom plays";
    }
    // Lets the zoom finish, with a limit in case running does not clear.
    for (int frame = 0; frame < 40 && button->running; ++frame) {
        watch(ScreenCentre(), false, false);
    }
    EXPECT_FALSE(button->running);
    EXPECT_NEAR(peak, 1.2f, 1e-5f);
    EXPECT_LT(ScaleX(), 1.0f + maxStep);

    // Once running is false again, a new press and release must count.
    PointerFrame(ScreenCentre(), true, false);
    PointerFrame(ScreenCentre(), false, true);
    EXPECT_EQ(button->clicks, 2);
}

// A UI button under a canvas, with the sound player it reports to.
class CanvasButtonTest : public WidgetAnimationTest {
protected:
    class Counter : public Behaviour {
    public:
        const char* ClassName() const override { return "Counter"; }
        // Lists Hit by name, which is how the binding by the string "Hit" finds it. The array is
        // static because the returned span only points to it.
        std::span<const NamedOperation> Operations() const override {
            static const NamedOperation ops[] = {HUEROLL_OPERATION(Counter, Hit)};
            return ops;
        }
        void Hit() { ++hits; }
        int hits = 0;
    };

    void SetUp() override {
        WidgetAnimationTest::SetUp();
        // Set before MainAudio is spawned, so that its sounds go to the recording from the start.
        SetAudio(&audio);
        Spawn<MainAudio>([](SceneObject&, MainAudio& a) {
            a.listInputAudio = {{TypeAudio::SoundClick, Clips::Click()}};
        });
        counter = &Spawn<Counter>();
        Template canvasRecipe([](Transform* p) -> SceneObject& {
            SceneObject& o = Objects::Create("canvas", p);
            o.Add<Canvas>();
            return o;
        });
        SceneObject& canvas = Objects::Spawn(canvasRecipe);
        button = &Spawn<OnClickCanvasButton>(
            [this](SceneObject& o, OnClickCanvasButton& b) {
                o.Add<RectTransform>();
                o.Add<Image>();
                o.Add<UiButton>();
                b.onClick.Bind(*counter, "Hit");
            },
            &canvas.GetTransform());
        // One frame lets the new objects settle; clearing the events afterwards leaves just the
        // sounds a test causes itself.
        Frame();
        audio.ClearEvents();
    }
    void TearDown() override {
        // Resets the engine here, while the audio member still exists, because the fixture's
        // members are destroyed after TearDown().
        EngineCore::Reset();
        WidgetAnimationTest::TearDown();
    }

    // Takes two frames: the press in the first, the release that makes the click in the second.
    void Tap() {
        PointerFrame(ScreenCentre(), true, false);
        PointerFrame(ScreenCentre(), false, true);
    }

    int ClickSounds() const {
        // Counts just the starts of the click clip, so other recorded events do not disturb the
        // result.
        return int(std::count_if(audio.Events().begin(), audio.Events().end(), [](const auto& e) {
            return e.kind == RecordingAudio::EventKind::Play && e.clip == Clips::Click()->name;
        }));
    }

    RecordingAudio audio;
    Counter* counter = nullptr;
    OnClickCanvasButton* button = nullptr;
};

TEST_F(CanvasButtonTest, WhilePausedFiresAfterZoomOutOfRealTimeAndIgnoresASecondClick) {
    Time::SetScale(0.0f);
    const double gameTime = Time::GameTime();
    Tap();
    // The zoom counts 1/64 s in the click frame and in each of the next three (4/64 s >=
    // 0.05 s); the frame after those fires.
    EXPECT_TRUE(button->running);
    // These two frames are the second and third that the zoom counts, so this click falls inside
    // the animation.
    Tap();
    PointerFrame(ScreenCentre());
    EXPECT_EQ(counter->hits, 0);
    EXPECT_GT(button->GetTransform().LocalScale().x, 1.0f);
    PointerFrame(ScreenCentre());
    EXPECT_EQ(counter->hits, 1);
    EXPECT_EQ(ClickSounds(), 1);
    // Gives the zoom back time to finish and an ignored click time to show up late.
    for (int frame = 0; frame < 30; ++frame) {
        PointerFrame(ScreenCentre());
    }
    EXPECT_EQ(counter->hits, 1) << "the second click came during the animation";
    EXPECT_EQ(ClickSounds(), 1);
    EXPECT_FALSE(button->running);
    EXPECT_EQ(Time::GameTime(), gameTime);
    // No final write: just short of 1 until enabled again.
    const Vec3 rest = button->GetTransform().LocalScale();
    EXPECT_GT(rest.x, 1.0f);
    EXPECT_LT(rest.x, 1.05f);
    // Enabling sets the scale to exactly 1, which removes the remainder left by the zoom.
    button->Owner().SetActive(false);
    button->Owner().SetActive(true);
    EXPECT_EQ(button->GetTransform().LocalScale(), Vec3(1.0f));

    // Time is still stopped here, so the second hit again depends on unscaled time.
    Tap();
    for (int frame = 0; frame < 10; ++frame) {
        Frame();
    }
    EXPECT_EQ(counter->hits, 2);
}

TEST_F(WidgetAnimationTest, ScaleInOutPulsesWithAHoldAtThePeak) {
    const Vec3 to{1.3f, 1.3f, 1.0f};
    ScaleInOut& pulse = Spawn<ScaleInOut>([&](SceneObject&, ScaleInOut& s) {
        s.to = to;
        s.duration = 0.5f;
    });
    Frame();
    pulse.StartAnim();
    // Index 0 holds the scale right after StartAnim(), before any frame has run.
    std::vector<Vec3> scales = {pulse.GetTransform().LocalScale()};
    for (int frame = 0; frame < 200; ++frame) {
        Frame();
        scales.push_back(pulse.GetTransform().LocalScale());
    }
    // 33 grow frames, one held, 33 shrink: 67 frames, a little over a second.
    const size_t period = 67;
    // 201 samples hold almost three periods. Exact equality shows that no rounding error builds up
    // from one pulse to the next.
    for (size_t i = 0; i + period < scales.size(); ++i) {
        EXPECT_EQ(scales[i], scales[i + period]) << "frame " << i;
    }
    int atPeak = 0;
    int atRest = 0;
    for (size_t i = 0; i < period; ++i) {
        atPeak += scales[i] == to ? 1 : 0;
        atRest += scales[i] == Vec3(1.0f) ? 1 : 0;
        EXPECT_EQ(scales[i].z, 1.0f);
        EXPECT_GE(scales[i].x, 1.0f);
        EXPECT_LE(scales[i].x, to.x);
    }
    EXPECT_EQ(atPeak, 3) << "the last grow frame, the clamped overshoot and the hold";
    EXPECT_EQ(atRest, 2);

    // Deactivating stops the pulse where it is, without a return to scale 1.
    pulse.Owner().SetActive(false);
    const Vec3 stopped = pulse.GetTransform().LocalScale();
    for (int frame = 0; frame < 10; ++frame) {
        Frame();
    }
    EXPECT_EQ(pulse.GetTransform().LocalScale(), stopped);
}

TEST_F(WidgetAnimationTest, UIShakerSwingsThenRests) {
    // Spawned before the first frame: the first step counts no time.
    UIShaker& shaker = Spawn<UIShaker>([](SceneObject& o, UIShaker& s) {
        // An angle that enabling has to overwrite, as the check on the first sample shows.
        o.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 33.0f});
        s.duration = 1.0f;
        s.fromAngle = 10.0f;
        s.toAngle = -10.0f;
        s.delay = 2.0f;
    });
    // Sampled before any frame, so index n is the angle after n frames.
    std::vector<float> z = {shaker.GetTransform().LocalEulerAngles().z};
    for (int frame = 1; frame <= 200; ++frame) {
        Frame();
        z.push_back(shaker.GetTransform().LocalEulerAngles().z);
    }
    EXPECT_EQ(z[0], 0.0f) << "enabling resets the rotation";
    struct Mark {
        int frame;
        float angle;
    };
    // The pass lasts 64 frames: up by frame 16, through zero at 32, down by 48 and back at 64. The
    // 5 degrees at frame 8 show a straight line; a sine would give about 7.
    const Mark marks[] = {{8, 5.0f}, {16, 10.0f}, {32, 0.0f}, {48, -10.0f}, {64, 0.0f}};
    for (const Mark& m : marks) {
        EXPECT_NEAR(z[size_t(m.frame)], m.angle, 1e-4f) << "at " << float(m.frame) * kStep << " s";
    }
    EXPECT_EQ(*std::max_element(z.begin(), z.begin() + 65), 10.0f);
    EXPECT_EQ(*std::min_element(z.begin(), z.begin() + 65), -10.0f);
    // The delay of 2 s is 128 frames, so the rest covers frames 64 to 192.
    for (int frame = 64; frame <= 64 + 2 * 64; ++frame) {
        EXPECT_EQ(z[size_t(frame)], 0.0f) << "resting, frame " << frame;
    }
    // Frame 200 lies shortly after the rest, on the rising part of the next swing.
    EXPECT_GT(z[200], 0.0f) << "the next pass";
}

TEST_F(WidgetAnimationTest, UIShakerPauseEndsThePassAndResetRestoresTheSceneValues) {
    UIShaker& shaker = Spawn<UIShaker>([](SceneObject&, UIShaker& s) {
        s.duration = 0.5f;
        s.fromAngle = 10.0f;
        s.toAngle = -10.0f;
        s.delay = 0.25f;
    });
    // Runs the given frames and returns the largest tilt to either side. Some calls below ignore
    // the result and use it just to let time pass.
    auto maxAngleOver = [&](int frames) {
        float largest = 0.0f;
        for (int frame = 0; frame < frames; ++frame) {
            Frame();
            largest = std::max(largest, std::abs(shaker.GetTransform().LocalEulerAngles().z));
        }
        return largest;
    };
    Frame();
    // Called one frame into the pass, which is allowed to finish: 32 frames cover its 0.5 s.
    shaker.Pause();
    maxAngleOver(32);
    EXPECT_EQ(shaker.GetTransform().LocalEulerAngles().z, 0.0f) << "the pass finished";
    // A pass with its delay takes about 48 frames, so 200 frames would have shown several more.
    EXPECT_EQ(maxAngleOver(200), 0.0f);
    shaker.Resume();
    EXPECT_EQ(maxAngleOver(64), 10.0f);

    // Replaces duration and angles for the swings that follow, until Reset() brings back the
    // scene's values.
    shaker.ShakeVibrate(0.5f, 20.0f, -20.0f);
    EXPECT_EQ(maxAngleOver(100), 20.0f);
    shaker.Pause();
    shaker.Reset();
    EXPECT_TRUE(shaker.running);
    // Lets any swing with the 20 degree angles die out before measuring.
    maxAngleOver(64);
    EXPECT_EQ(maxAngleOver(64), 10.0f) << "back to the scene's angles";
}

TEST_F(WidgetAnimationTest, UISpreadEndsExactlyAtItsTargetsOrPlaysBack) {
    struct Spread {
        bool repeating;
        // Total number of frames run since the spawn, delay included.
        int frames;
        float scale;
        float opacity;
    };
    // The delay ends in frame 8, which also takes the first step; 16 frames each way, so a
    // repeating spread is back at its start values in frame 39.
    const Spread spreads[] = {{false, 60, 2.0f, 0.25f}, {true, 39, 0.5f, 1.0f}};
    const Color tint{0.1f, 0.2f, 0.3f, 0.9f};
    for (const Spread& spread : spreads) {
        SCOPED_TRACE(spread.repeating);
        EngineCore::Reset();
        UISpread& ui = Spawn<UISpread>([&](SceneObject& o, UISpread& s) {
            o.Add<RectTransform>();
            o.Add<Image>().color = tint;
            s.delayStart = 0.125f;
            s.Duration = 0.25f;
            s.fromScale = 0.5f;
            s.toScale = 2.0f;
            s.fromOpacity = 1.0f;
            s.toOpacity = 0.25f;
            s.repeating = spread.repeating;
        });
        const Image& image = *ui.Owner().Get<Image>();
        Frame();
        // The first frame has already run, so this checks the state after frames 1 to 7 and leaves
        // the loop with eight done.
        for (int frame = 1; frame < 8; ++frame) {
            EXPECT_EQ(ui.GetTransform().LocalScale(), Vec3(0.5f)) << "still in the delay";
            Frame();
        }
        for (int frame = 8; frame < spread.frames; ++frame) {
            Frame();
        }
        EXPECT_EQ(ui.GetTransform().LocalScale(), Vec3(spread.scale));
        // The opacity of 0.9 in the tint is replaced by the spread's own value, while the colour
        // parts stay.
        EXPECT_EQ(image.color, Color(tint.r, tint.g, tint.b, spread.opacity));
        // A repeating spread does not report itself done, even when it is back at its start.
        EXPECT_EQ(ui.DoneAnimate(), !spread.repeating);
    }
}

TEST_F(WidgetAnimationTest, UISpreadStopFreezesAndResetStartsOver) {
    UISpread& ui = Spawn<UISpread>([](SceneObject& o, UISpread& s) {
        o.Add<RectTransform>();
        o.Add<Image>();
        s.Duration = 0.25f;
        s.fromScale = 1.0f;
        s.toScale = 3.0f;
    });
    // Eight frames are about half of the 16 that the duration takes, so the stop comes in the
    // middle of the growth.
    for (int frame = 0; frame < 8; ++frame) {
        Frame();
    }
    ui.StopAction();
    const Vec3 frozen = ui.GetTransform().LocalScale();
    EXPECT_GT(frozen.x, 1.0f);
    for (int frame = 0; frame < 30; ++frame) {
        Frame();
    }
    EXPECT_EQ(ui.GetTransform().LocalScale(), frozen);
    EXPECT_FALSE(ui.DoneAnimate());
    // Writes the start scale at once, before another frame, and the animation then runs again from
    // there.
    ui.Reset();
    EXPECT_EQ(ui.GetTransform().LocalScale(), Vec3(1.0f));
    for (int frame = 0; frame < 30; ++frame) {
        Frame();
    }
    EXPECT_TRUE(ui.DoneAnimate());
    EXPECT_EQ(ui.GetTransform().LocalScale(), Vec3(3.0f));
}
} // namespace
