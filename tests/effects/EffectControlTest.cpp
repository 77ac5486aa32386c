/*
 * Drives EffectControl's tween routines on the real engine core, one fixed step at a time, and
 * compares the animated values with a formula. Build() resets the engine, spawns a host that runs
 * the routines and fills a Scene of objects for them to move, fade or scale. A table of TweenCase
 * rows feeds two tests: one follows the normal run and its end step, the other a time scale of
 * zero. The remaining tests cover grouped moves, waits, shaking, deactivation, the easing curve
 * and the immediate setters. The first step runs inside StartRoutine, so values are read once
 * before any frame is run.
 */
#include "effects/EffectControl.h"

#include "engine/EngineCore.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {
// Powers of two keep the sums exact: a 0.25 s tween is exactly 16 frames.
constexpr float kStep = 1.0f / 64.0f;
// Has to stay equal to kFrames * kStep: 16 / 64 = 0.25. The frame counts expected below rest on
// it.
constexpr float kDuration = 0.25f;
constexpr int kFrames = 16;

// Runs the routines under test; it stays active throughout.
class Host : public Behaviour {
public:
    const char* ClassName() const override { return "Host"; }
};

// The recipe captures the name by value, so it does not depend on the caller's string. With no
// parent given the object becomes a root, and its local and world positions agree.
SceneObject& SpawnObject(const std::string& name, Transform* parent = nullptr) {
    Template recipe([name](Transform* p) -> SceneObject& { return Objects::Create(name, p); });
    return Objects::Spawn(recipe, parent);
}

// The objects every tween works on: a plain object under an offset parent, and a UI image and
// text with their rectangles.
struct Scene {
    // Plain pointers to objects that the engine holds. Build() resets the engine and sets them all
    // again, so a pointer copied out of here must not be used after the next Build().
    Host* host = nullptr;
    SceneObject* parent = nullptr;
    SceneObject* target = nullptr;
    SceneObject* image = nullptr;
    SceneObject* text = nullptr;
};

class EffectControlTest : public ::testing::Test {
protected:
    void SetUp() override { Build(); }

    // Kept apart from SetUp() because the table tests call it once more for each row, which gives
    // the row fresh objects, no leftover routines and a known time scale.
    void Build() {
        EngineCore::Reset();
        // A fixed seed makes the random offsets of the shake test the same in each run.
        Random::Seed(7);
        Template hostRecipe([](Transform* p) -> SceneObject& {
            SceneObject& o = Objects::Create("host", p);
            o.Add<Host>();
            return o;
        });
        scene.host = Objects::Spawn(hostRecipe).Get<Host>();
        scene.parent = &SpawnObject("parent");
        // The offset separates local from world coordinates: a target at local x 1 has world x 11,
        // so a tween that mixed the two up would miss its expected values.
        scene.parent->GetTransform().SetLocalPosition({10.0f, 0.0f, 0.0f});
        scene.target = &SpawnObject("target", &scene.parent->GetTransform());
        scene.image = &SpawnObject("image");
        scene.image->Add<RectTransform>();
        scene.image->Add<Image>();
        scene.text = &SpawnObject("text");
        scene.text->Add<RectTransform>();
        scene.text->Add<Text>();
        // One frame first, so that a routine's first step sees this test's step.
        Frame();
    }

    void Frame() { EngineCore::Get().RunFrame(kStep); }

    Scene scene;
};

// The value a tween animates, as up to four numbers.
enum class Order { Before, After };
// Scaled tweens stand still while the time scale is 0; unscaled ones keep counting.
enum class Clock { Scaled, Unscaled };

// One row of the tween table. The functions take the Scene as an argument instead of capturing
// objects, because the rows are built once while the objects are replaced for each case.
struct TweenCase {
    const char* name;
    std::function<void(Scene&)> prepare;
    // Creates the routine without running it; the caller hands it to the host. Rows whose tween
    // takes no callback ignore the second argument and leave hasCallback false.
    std::function<Routine(Scene&, EffectControl::Callback0)> start;
    // Widens the animated value to four numbers, so positions, scales, angles and colours can
    // share one comparison.
    std::function<Vec4(Scene&)> read;
    // The value at zero counted steps, which may differ from what prepare wrote: the fades prepare
    // an opacity of 0.5 but start from 1 or 0.
    Vec4 from;
    Vec4 to;
    // Before means that the first step shows the start value and time is counted afterwards. After
    // means that a step is counted before the first value is seen, so the tween runs one increment
    // ahead: 1/16 of the way right after the start.
    Order order;
    Clock clock;
    // Scale eases and writes nothing on its end step.
    bool eased = false;
    bool hasCallback = false;
};

// Unused components become 0 and are 0 in the table's from and to as well, so they compare equal
// without special handling.
Vec4 Of(Vec3 v) {
    return Vec4(v, 0.0f);
}
Vec4 Of(Vec2 v) {
    return Vec4(v, 0.0f, 0.0f);
}

// Opacity 0.5 is neither end of a fade, so a fade that began from the current opacity instead of
// its own start value would be noticed. The three different colour parts show whether a fade
// leaves them alone.
const Color kTint{0.2f, 0.4f, 0.6f, 0.5f};

const std::vector<TweenCase>& TweenCases() {
    static const std::vector<TweenCase> cases = {
        {"MoveLocal",
         [](Scene& s) {
             s.target->GetTransform().SetLocalPosition({1.0f, 2.0f, 3.0f});
         },
         [](Scene& s, EffectControl::Callback0 fn) {
             return EffectControl::MoveLocal(*s.target, {5.0f, -2.0f, 7.0f}, kDuration, fn);
         },
         [](Scene& s) { return Of(s.target->GetTransform().LocalPosition()); },
         {1.0f, 2.0f, 3.0f, 0.0f},
         {5.0f, -2.0f, 7.0f, 0.0f},
         Order::Before,
         Clock::Scaled,
         false,
         true},
        {"Move (world position)",
         [](Scene& s) {
             // Under the parent at x 10 this local position is (11, 2, 3) in the world, which is
             // the start value this row expects.
             s.target->GetTransform().SetLocalPosition({1.0f, 2.0f, 3.0f});
         },
         [](Scene& s, EffectControl::Callback0 fn) {
             return EffectControl::Move(*s.target, {0.0f, 4.0f, -8.0f}, kDuration, fn);
         },
         [](Scene& s) { return Of(s.target->GetTransform().Position()); },
         {11.0f, 2.0f, 3.0f, 0.0f},
         {0.0f, 4.0f, -8.0f, 0.0f},
         Order::Before,
         Clock::Scaled,
         false,
         true},
        {"MoveAnchor (rectangle)",
         [](Scene& s) {
             s.image->Get<RectTransform>()->anchoredPosition = {10.0f, 20.0f};
         },
         [](Scene& s, EffectControl::Callback0 fn) {
             return EffectControl::MoveAnchor(*s.image->Get<RectTransform>(), {-30.0f, 60.0f},
                                              kDuration, fn);
         },
         [](Scene& s) { return Of(s.image->Get<RectTransform>()->anchoredPosition); },
         {10.0f, 20.0f, 0.0f, 0.0f},
         {-30.0f, 60.0f, 0.0f, 0.0f},
         Order::After,
         Clock::Scaled,
         false,
         true},
        {"Scale",
         [](Scene& s) { s.target->GetTransform().SetLocalScale(Vec3(1.0f)); },
         [](Scene& s, EffectControl::Callback0 fn) {
             // Three different end values make a mix-up between axes visible.
             return EffectControl::Scale(s.target->GetTransform(), {2.0f, 3.0f, 4.0f}, kDuration,
                                         fn);
         },
         [](Scene& s) { return Of(s.target->GetTransform().LocalScale()); },
         {1.0f, 1.0f, 1.0f, 0.0f},
         {2.0f, 3.0f, 4.0f, 0.0f},
         Order::After,
         Clock::Scaled,
         true,
         true},
        {"FadeOut (starts from opacity 1)",
         [](Scene& s) { s.image->Get<Image>()->color = kTint; },
         [](Scene& s, EffectControl::Callback0 fn) {
             return EffectControl::FadeOut(*s.image->Get<Image>(), kDuration, fn);
         },
         [](Scene& s) { return s.image->Get<Image>()->color; },
         {kTint.r, kTint.g, kTint.b, 1.0f},
         {kTint.r, kTint.g, kTint.b, 0.0f},
         Order::After,
         Clock::Scaled,
         false,
         true},
        {"MoveLocalSpecial (y only)",
         [](Scene& s) {
             s.target->GetTransform().SetLocalPosition({1.0f, 2.0f, 3.0f});
         },
         [](Scene& s, EffectControl::Callback0) {
             // The 50s for x and z must have no effect: the expected end is (1, 9, 3), with just y
             // taken from the target.
             return EffectControl::MoveLocalSpecial(*s.target, {50.0f, 9.0f, 50.0f}, kDuration);
         },
         [](Scene& s) { return Of(s.target->GetTransform().LocalPosition()); },
         {1.0f, 2.0f, 3.0f, 0.0f},
         {1.0f, 9.0f, 3.0f, 0.0f},
         Order::Before,
         Clock::Scaled},
        {"RotateLocalZ (plain numbers, no wrap)",
         [](Scene& s) {
             s.target->GetTransform().SetLocalEulerAngles({10.0f, 20.0f, 30.0f});
         },
         [](Scene& s, EffectControl::Callback0) {
             // All three angles are interpolated as plain numbers. Halfway, z is 30 + (400 - 30) /
             // 2 = 215, and it ends at 400 instead of being wrapped to 40; x likewise goes down to
             // -40.
             return EffectControl::RotateLocalZ(*s.target, {-40.0f, 200.0f, 400.0f}, kDuration);
         },
         [](Scene& s) { return Of(s.target->GetTransform().LocalEulerAngles()); },
         {10.0f, 20.0f, 30.0f, 0.0f},
         {-40.0f, 200.0f, 400.0f, 0.0f},
         Order::After,
         Clock::Scaled},
        {"FadeOutCanvas",
         [](Scene& s) { s.text->Get<Text>()->color = kTint; },
         [](Scene& s, EffectControl::Callback0) {
             return EffectControl::FadeOutCanvas(*s.text, kDuration);
         },
         [](Scene& s) { return s.text->Get<Text>()->color; },
         {kTint.r, kTint.g, kTint.b, 1.0f},
         {kTint.r, kTint.g, kTint.b, 0.0f},
         Order::After,
         Clock::Unscaled},
        {"FadeInCanvas (restarts from 0)",
         [](Scene& s) { s.text->Get<Text>()->color = kTint; },
         [](Scene& s, EffectControl::Callback0) {
             return EffectControl::FadeInCanvas(*s.text, kDuration);
         },
         [](Scene& s) { return s.text->Get<Text>()->color; },
         {kTint.r, kTint.g, kTint.b, 0.0f},
         {kTint.r, kTint.g, kTint.b, 1.0f},
         Order::After,
         Clock::Unscaled},
        {"FadeInCanvasTo",
         [](Scene& s) { s.image->Get<Image>()->color = kTint; },
         [](Scene& s, EffectControl::Callback0) {
             // The last argument is the opacity to end at, so the fade runs from 0 to 0.6 and
             // neither the prepared 0.5 nor full opacity may appear at the end.
             return EffectControl::FadeInCanvasTo(*s.image, kDuration, 0.6f);
         },
         [](Scene& s) { return s.image->Get<Image>()->color; },
         {kTint.r, kTint.g, kTint.b, 0.0f},
         {kTint.r, kTint.g, kTint.b, 0.6f},
         Order::After,
         Clock::Unscaled},
        {"MoveAnchor (object)",
         [](Scene& s) {
             s.image->Get<RectTransform>()->anchoredPosition = {10.0f, 20.0f};
         },
         [](Scene& s, EffectControl::Callback0) {
             // This overload takes the object itself rather than its RectTransform and is expected
             // to move the same rectangle.
             return EffectControl::MoveAnchor(*s.image, Vec2(-30.0f, 60.0f), kDuration);
         },
         [](Scene& s) { return Of(s.image->Get<RectTransform>()->anchoredPosition); },
         {10.0f, 20.0f, 0.0f, 0.0f},
         {-30.0f, 60.0f, 0.0f, 0.0f},
         Order::After,
         Clock::Scaled},
        {"ScaleInCanvas (width only)",
         [](Scene& s) {
             // None of these numbers may survive: the tween sets y and z to 1 and starts the width
             // at 0 whatever it was before.
             s.image->GetTransform().SetLocalScale({0.5f, 3.0f, 3.0f});
         },
         [](Scene& s, EffectControl::Callback0) {
             return EffectControl::ScaleInCanvas(*s.image, kDuration);
         },
         [](Scene& s) { return Of(s.image->GetTransform().LocalScale()); },
         {0.0f, 1.0f, 1.0f, 0.0f},
         {1.0f, 1.0f, 1.0f, 0.0f},
         Order::After,
         Clock::Unscaled},
        {"ScaleOutCanvas (width only)",
         [](Scene& s) {
             s.image->GetTransform().SetLocalScale({0.5f, 3.0f, 3.0f});
         },
         [](Scene& s, EffectControl::Callback0) {
             return EffectControl::ScaleOutCanvas(*s.image, kDuration);
         },
         [](Scene& s) { return Of(s.image->GetTransform().LocalScale()); },
         {1.0f, 1.0f, 1.0f, 0.0f},
         {0.0f, 1.0f, 1.0f, 0.0f},
         Order::After,
         Clock::Unscaled},
    };
    return cases;
}

// The value after `increments` frame steps have been counted into elapsed.
Vec4 Expected(const TweenCase& c, int increments) {
    // Eight counted steps give 8 / 16 = 0.5. For an After tween the sixteenth frame has counted 17
    // steps, so the ratio reaches 1.0625.
    const float ratio = float(increments) / float(kFrames);
    // The ease gets the ratio before it is clamped. At 1.0625 it yields about 0.99988, so a scale
    // going from 1 to 2 stops near 1.99988; clamping first would wrongly predict exactly 2.
    const float t = c.eased ? EffectControl::quartEaseInOut(ratio) : ratio;
    return c.from + (c.to - c.from) * std::clamp(t, 0.0f, 1.0f);
}

// The tolerance absorbs rounding in the interpolation. End values are compared exactly in the
// tests themselves, because there the target is assigned and not computed.
void ExpectNear(Vec4 actual, Vec4 expected, const std::string& where) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-4f) << where << " component " << i;
    }
}

// Each tween, frame by frame: which value the first step shows, how it advances, which frame
// ends it, what the end step writes and when the callback runs.
TEST_F(EffectControlTest, TweensFollowTheirOrderEndStepAndCallback) {
    for (const TweenCase& c : TweenCases()) {
        SCOPED_TRACE(c.name);
        Build();
        c.prepare(scene);
        int calls = 0;
        Vec4 atCall{0.0f};
        // Reads the value at the moment of the call, which later shows whether the final write
        // came before the callback. The captured locals outlive the routine, since it ends within
        // this loop pass.
        auto fn = [&] {
            ++calls;
            atCall = c.read(scene);
        };
        const RoutineHandle handle = scene.host->StartRoutine(c.start(scene, fn));
        // Turns the order into an increment count: Before reads 0, 1, 2 and so on from the start,
        // After reads 1, 2, 3.
        const int lead = c.order == Order::After ? 1 : 0;
        ExpectNear(c.read(scene), Expected(c, lead), "first step");
        // Frame 16 is the last frame of the loop; frame 17 runs the end step.
        for (int frame = 1; frame <= kFrames; ++frame) {
            Frame();
            ExpectNear(c.read(scene), Expected(c, frame + lead), "frame " + std::to_string(frame));
            EXPECT_EQ(calls, 0);
            // An assertion, since a routine that ended early would make the remaining frames of
            // this case meaningless.
            ASSERT_TRUE(handle.Running());
        }
        const Vec4 lastFrame = c.read(scene);
        // The end step has a frame of its own: the loop still runs when elapsed equals the
        // duration, so sixteen frames do not finish the tween.
        Frame();
        EXPECT_FALSE(handle.Running());
        if (c.eased) {
            // No end write: the last frame overshot the duration, so the ease fell short of 1.
            EXPECT_EQ(c.read(scene), lastFrame);
            EXPECT_LT(c.read(scene).x, c.to.x);
        } else {
            EXPECT_EQ(c.read(scene), c.to);
        }
        EXPECT_EQ(calls, c.hasCallback ? 1 : 0);
        if (c.hasCallback) {
            EXPECT_EQ(atCall, c.read(scene)) << "the callback runs after the final value";
        }
    }
}

// Pause: scaled tweens hold their first value and resume with the time scale; unscaled ones
// finish regardless.
TEST_F(EffectControlTest, ScaledTweensFreezeAtTimeScaleZeroUnscaledOnesFinish) {
    for (const TweenCase& c : TweenCases()) {
        SCOPED_TRACE(c.name);
        Build();
        // The scale is set and one frame run before the start, so that the first step already sees
        // a step of zero. Otherwise an After tween would count one normal step and its held value
        // would not be its start.
        Time::SetScale(0.0f);
        Frame();
        c.prepare(scene);
        // Passes an empty callback, so the tweens that take one must also be able to finish
        // without it.
        const RoutineHandle handle = scene.host->StartRoutine(c.start(scene, nullptr));
        const Vec4 first = c.read(scene);
        // 48 frames are three times the duration in unscaled time, ample for the unscaled tweens
        // and enough to show that the scaled ones do not creep.
        for (int frame = 0; frame < 3 * kFrames; ++frame) {
            Frame();
        }
        if (c.clock == Clock::Unscaled) {
            EXPECT_FALSE(handle.Running());
            EXPECT_EQ(c.read(scene), c.to);
            continue;
        }
        EXPECT_TRUE(handle.Running());
        EXPECT_EQ(c.read(scene), first);
        Time::SetScale(1.0f);
        // Runs 18 frames. A Before tween needs 17, as in the normal run. An After tween needs one
        // more, because its first step counted zero time during the pause instead of the usual
        // 1/64 s.
        for (int frame = 0; frame <= kFrames + 1; ++frame) {
            Frame();
        }
        EXPECT_FALSE(handle.Running());
    }
}

// The frame step here is 1/60 s, so 0.4 s is nominally 24 steps, but their float sum is not exact.
TEST_F(EffectControlTest, MoveAtSixtyFramesAdvancesAbout1Over24PerFrameAndEndsExactly) {
    const float step = 1.0f / 60.0f;
    // Makes 1/60 s the current step before the routine starts, as the frame in Build() does for
    // kStep.
    EngineCore::Get().RunFrame(step);
    SceneObject& target = *scene.target;
    target.GetTransform().SetPosition({0.0f, -6.0f, 0.0f});
    const Vec3 to{0.0f, 0.0f, 12.0f};
    bool called = false;
    Vec3 atCall{0.0f};
    const RoutineHandle handle =
        scene.host->StartRoutine(EffectControl::Move(target, to, 0.4f, [&] {
            called = true;
            atCall = target.GetTransform().Position();
        }));
    EXPECT_EQ(target.GetTransform().Position(), Vec3(0.0f, -6.0f, 0.0f));
    int frames = 0;
    // The frame limit turns a routine that does not end into a failed check instead of an endless
    // loop.
    while (handle.Running() && frames < 40) {
        const Vec3 before = target.GetTransform().Position();
        EngineCore::Get().RunFrame(step);
        ++frames;
        // The frame that ends the move is left out, because its jump to the exact target covers
        // whatever distance remains and not a full stride.
        if (handle.Running()) {
            const Vec3 stepMade = target.GetTransform().Position() - before;
            // The path from (0, -6, 0) to (0, 0, 12) is sqrt(36 + 144), about 13.42 long, which
            // makes a stride of about 0.56 per frame.
            EXPECT_NEAR(glm::length(stepMade), glm::length(to - Vec3(0.0f, -6.0f, 0.0f)) / 24.0f,
                        1e-3f);
        }
    }
    // Rounding in the summed steps decides in which frame the duration is passed, so a small range
    // is accepted in place of one number.
    EXPECT_GE(frames, 24);
    EXPECT_LE(frames, 26);
    EXPECT_TRUE(called);
    EXPECT_EQ(atCall, to);
    EXPECT_EQ(target.GetTransform().Position(), to);
}

// Moves started in a row against the same moves as one routine, at 60 frames a second where
// the steps do not sum exactly: every frame the same positions to the bit, every callback in
// the same frame and order.
TEST_F(EffectControlTest, MoveTogetherStepsAndEndsEachLegAsItsOwnMoveWould) {
    const float step = 1.0f / 60.0f;
    struct Plan {
        Vec3 from;
        Vec3 to;
        float duration;
        bool underParent;
    };
    // Two legs share a duration, so their callbacks fall due together and their order matters. The
    // longer leg must go on after the others end, and the one under the offset parent has world
    // and local positions that differ.
    const Plan plans[] = {{{0.0f, -8.0f, 3.0f}, {0.0f, 0.0f, 3.0f}, 0.4f, false},
                          {{1.5f, -8.0f, 3.25f}, {1.5f, 0.0f, 3.25f}, 0.4f, true},
                          {{-2.0f, -3.0f, 7.1f}, {-2.0f, 2.4f, 7.1f}, 0.6f, false}};
    std::vector<SceneObject*> alone;
    std::vector<SceneObject*> together;
    std::vector<std::string> calls;
    // Filled by index below without growing, so it must have at least as many places as there are
    // plans.
    EffectControl::Legs legs{};
    for (size_t i = 0; i < std::size(plans); ++i) {
        const Plan& p = plans[i];
        Transform* parent = p.underParent ? &scene.parent->GetTransform() : nullptr;
        alone.push_back(&SpawnObject("alone", parent));
        together.push_back(&SpawnObject("together", parent));
        alone.back()->GetTransform().SetPosition(p.from);
        together.back()->GetTransform().SetPosition(p.from);
        // The index is captured by value because the loop variable changes before the callback
        // runs; the list is captured by reference so that both groups report into one place.
        scene.host->StartRoutine(EffectControl::Move(*alone.back(), p.to, p.duration, [&calls, i] {
            calls.push_back("alone" + std::to_string(i));
        }));
        legs[i] = {together.back(), p.to, p.duration,
                   [&calls, i] { calls.push_back("together" + std::to_string(i)); }};
    }
    // Started in the same frame as the single moves, with no frame run between, so both sides
    // count identical steps.
    const RoutineHandle handle = scene.host->StartRoutine(EffectControl::MoveTogether(legs));
    std::vector<std::string> aloneCalls;
    std::vector<std::string> togetherCalls;
    // 60 frames are one second, well past the longest leg of 0.6 s.
    for (int frame = 0; frame < 60; ++frame) {
        for (size_t i = 0; i < alone.size(); ++i) {
            ASSERT_EQ(alone[i]->GetTransform().Position(), together[i]->GetTransform().Position())
                << "leg " << i << " frame " << frame;
        }
        // Sorts the calls by group and puts the frame in front: "alone1" seen in frame 25 becomes
        // "25:1", and "together1" becomes the same text. Equal lists therefore mean the same
        // frame, leg and order. The offsets 5 and 8 are the lengths of the two prefixes.
        for (const std::string& c : calls) {
            const bool isAlone = c.rfind("alone", 0) == 0;
            (isAlone ? aloneCalls : togetherCalls)
                .push_back(std::to_string(frame) + ":" + c.substr(isAlone ? 5 : 8));
        }
        // Emptied each frame so that a call is recorded once, under the frame in which it was
        // seen.
        calls.clear();
        EngineCore::Get().RunFrame(step);
    }
    EXPECT_FALSE(handle.Running());
    // Without this count, two empty lists would pass the comparison that follows.
    EXPECT_EQ(togetherCalls.size(), 3u);
    EXPECT_EQ(aloneCalls, togetherCalls);
    for (size_t i = 0; i < together.size(); ++i) {
        EXPECT_EQ(together[i]->GetTransform().Position(), plans[i].to);
    }
}

// One destroyed object ends the whole group where it waits: no leg moves on or calls back.
TEST_F(EffectControlTest, MoveTogetherEndsWhenAnyMovedObjectIsDestroyed) {
    SceneObject& kept = SpawnObject("kept");
    SceneObject& gone = SpawnObject("gone");
    int calls = 0;
    const RoutineHandle handle = scene.host->StartRoutine(EffectControl::MoveTogether(
        {{{&kept, {0.0f, 5.0f, 0.0f}, kDuration, [&calls] { ++calls; }},
          {&gone, {0.0f, 5.0f, 0.0f}, kDuration, [&calls] { ++calls; }}}}));
    Frame();
    // Destroyed at the end of the frame, after the routines' steps.
    Objects::Destroy(gone);
    Frame();
    // Two of sixteen steps have been made by now, which puts the kept object at about 5 * 2 / 16 =
    // 0.625.
    const Vec3 stopped = kept.GetTransform().Position();
    // Shows that the move was under way, so the later standstill comes from the destruction.
    ASSERT_GT(stopped.y, 0.0f);
    // 18 frames would be enough for the whole move, so a leg that went on by itself would be
    // caught.
    for (int frame = 0; frame < kFrames + 2; ++frame) {
        Frame();
    }
    EXPECT_FALSE(handle.Running());
    EXPECT_EQ(kept.GetTransform().Position(), stopped);
    EXPECT_EQ(calls, 0);
}

TEST_F(EffectControlTest, MoveLocalOnAnObjectDeactivatedMidwayJumpsToTheEnd) {
    SceneObject& target = *scene.target;
    int calls = 0;
    const Vec3 to{4.0f, 5.0f, 6.0f};
    // One second is 64 frames, so after five of them the move is far from its end and the jump can
    // be told from normal progress.
    const RoutineHandle handle =
        scene.host->StartRoutine(EffectControl::MoveLocal(target, to, 1.0f, [&] { ++calls; }));
    for (int frame = 0; frame < 5; ++frame) {
        Frame();
    }
    ASSERT_NE(target.GetTransform().LocalPosition(), to);
    target.SetActive(false);
    // One frame suffices: the routine notices the inactive object, leaves its loop, writes the
    // target and calls back.
    Frame();
    EXPECT_FALSE(handle.Running());
    EXPECT_EQ(target.GetTransform().LocalPosition(), to);
    EXPECT_EQ(calls, 1);
}

TEST_F(EffectControlTest, MoveLocalWaiterCapturesAfterItsWaitAndLeavesYToOthers) {
    SceneObject& target = *scene.target;
    Transform& t = target.GetTransform();
    t.SetLocalPosition({1.0f, 2.0f, 3.0f});
    // The wait of 0.125 s takes 8 frames. The y of 100 in the target must not show up anywhere.
    const RoutineHandle handle = scene.host->StartRoutine(
        EffectControl::MoveLocalWaiter(target, {5.0f, 100.0f, 9.0f}, kDuration, 0.125f));
    // Someone else moves the object during the wait, and keeps writing y every frame.
    t.SetLocalPosition({3.0f, 2.0f, 4.0f});
    float y = 0.0f;
    int frames = 0;
    while (handle.Running() && frames < 100) {
        y += 1.0f;
        // Passes x and z through unchanged, so the tween's own progress on those axes is kept
        // while y is overwritten.
        t.SetLocalPosition({t.LocalPosition().x, y, t.LocalPosition().z});
        Frame();
        ++frames;
        EXPECT_EQ(t.LocalPosition().y, y);
        EXPECT_GE(t.LocalPosition().x, 3.0f) << "from is the position after the wait";
        EXPECT_GE(t.LocalPosition().z, 4.0f);
    }
    EXPECT_FALSE(handle.Running());
    // At least 16 frames of movement follow the 8 of waiting; the exact end is left open.
    EXPECT_GE(frames, kFrames + 8);
    // x and z reach the target exactly, while y is still the last number written by this loop.
    EXPECT_EQ(t.LocalPosition(), Vec3(5.0f, y, 9.0f));
}

TEST_F(EffectControlTest, DeActiveWaitsScaledTimeThenDeactivatesThenCalls) {
    SceneObject& target = *scene.target;
    bool activeAtCall = true;
    int calls = 0;
    // The flag starts as true, so finding it false later proves that the callback ran and saw the
    // object already inactive.
    scene.host->StartRoutine(EffectControl::DeActive(target, kDuration, [&] {
        ++calls;
        activeAtCall = target.ActiveSelf();
    }));
    Time::SetScale(0.0f);
    for (int frame = 0; frame < 2 * kFrames; ++frame) {
        Frame();
    }
    EXPECT_TRUE(target.ActiveSelf());
    Time::SetScale(1.0f);
    // 15 frames count 15 / 64 s, one step short of the duration, so the object must still be
    // active. The two frames after the check complete the wait.
    for (int frame = 1; frame < kFrames; ++frame) {
        Frame();
    }
    EXPECT_TRUE(target.ActiveSelf());
    Frame();
    Frame();
    EXPECT_FALSE(target.ActiveSelf());
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(activeAtCall);
}

TEST_F(EffectControlTest, ShakeJittersWithinTheRangeOnUnscaledTimeAndEndsAtTheStart) {
    SceneObject& target = *scene.target;
    target.GetTransform().SetPosition({2.0f, 3.0f, 4.0f});
    const Vec3 start = target.GetTransform().Position();
    Time::SetScale(0.0f);
    const RoutineHandle handle =
        scene.host->StartRoutine(EffectControl::StartShakeGO(target, -0.3f, kDuration));
    float largest = 0.0f;
    int frames = 0;
    while (handle.Running() && frames < 100) {
        // Read before the frame is run, so the offset made by the routine's first step is checked
        // too.
        const Vec3 offset = target.GetTransform().Position() - start;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_LE(std::abs(offset[axis]), 0.3f + 1e-5f);
            largest = std::max(largest, std::abs(offset[axis]));
        }
        Frame();
        ++frames;
    }
    EXPECT_FALSE(handle.Running());
    // One frame fewer than the tweens above take, as the shake spends no separate frame on its
    // end.
    EXPECT_EQ(frames, kFrames);
    EXPECT_GT(largest, 0.1f) << "it does shake";
    // Compared approximately, since the object sits under an offset parent and setting a world
    // position goes through its local one.
    EXPECT_TRUE(ApproxEqual(target.GetTransform().Position(), start));
}

TEST_F(EffectControlTest, WaitForRealSecondsCountsWallClockNotGameTime) {
    const RoutineHandle none = scene.host->StartRoutine(EffectControl::WaitForRealSeconds(0.0f));
    EXPECT_FALSE(none.Running()) << "0 s ends on the first step";

    Time::SetScale(0.0f);
    const RoutineHandle wait = scene.host->StartRoutine(EffectControl::WaitForRealSeconds(0.05f));
    EXPECT_TRUE(wait.Running());
    // Sleeps longer than the 50 ms asked for. The single frame afterwards adds just 1/64 s, about
    // 16 ms, so the wait can end there only by the real clock.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    Frame();
    EXPECT_FALSE(wait.Running());
}

// Needs no fixture, because the curve is a pure function of its argument.
TEST(EffectControlEase, QuartEaseInOutValues) {
    struct Point {
        float time;
        float value;
    };
    // The points fit 8t^4 in the first half, such as 8 * 0.25^4 = 0.03125, and 1 - 8(1 - t)^4 in
    // the second. Past 1 the curve drops again, to 0.9992 at 1.1, which is why Scale ends short of
    // its target.
    const Point points[] = {{0.0f, 0.0f},      {0.25f, 0.03125f}, {0.5f, 0.5f},
                            {0.75f, 0.96875f}, {1.0f, 1.0f},      {1.1f, 0.9992f}};
    for (const Point& p : points) {
        EXPECT_NEAR(EffectControl::quartEaseInOut(p.time), p.value, 1e-5f) << p.time;
    }
}

TEST_F(EffectControlTest, ImmediateCanvasSettersKeepColourAndHeight) {
    Text& text = *scene.text->Get<Text>();
    text.color = kTint;
    EffectControl::FadeOutCanvasNow(*scene.text);
    EXPECT_EQ(text.color, Color(kTint.r, kTint.g, kTint.b, 0.0f));
    EffectControl::FadeInCanvasNow(*scene.text);
    EXPECT_EQ(text.color, Color(kTint.r, kTint.g, kTint.b, 1.0f));
    scene.image->GetTransform().SetLocalScale({2.0f, 3.0f, 4.0f});
    // Just the width takes the given value; y and z become 1 instead of keeping their 3 and 4.
    EffectControl::ScaleCanvasNow(*scene.image, 0.4f);
    EXPECT_EQ(scene.image->GetTransform().LocalScale(), Vec3(0.4f, 1.0f, 1.0f));
}
} // namespace
