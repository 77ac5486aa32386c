// Objects, routines and lists that change while the engine walks them: nothing may reach freed
// memory (the sanitizer build runs these), and the engine's answers stay the ones it documents.
#include "engine/EngineCore.h"
#include "engine/MemoryPrefs.h"
#include "engine/NullAds.h"
#include "engine/NullGames.h"
#include "engine/NullNotifications.h"
#include "engine/NullPlacementAds.h"
#include "engine/RecordingAudio.h"
#include "platform/Ads.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Games.h"
#include "platform/Log.h"
#include "platform/Notifications.h"
#include "platform/PlacementAds.h"
#include "platform/Prefs.h"
#include "platform/Rendering.h"
#include "platform/Ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
// Each RunFrame call gets this same step, so what a test expects depends on the number of frames
// and not on the clock.
constexpr float kStep = 1.0f / 60.0f;

// A behaviour whose steps run whatever the test puts in them.
class Hooks : public Behaviour {
public:
    // The engine's log lines carry this name, and the tests match it, as in "routine refused:
    // Hooks on ..." and "per-frame step threw: Hooks on 'stepper'".
    const char* ClassName() const override { return "Hooks"; }
    void OnEnable() override { Run(onEnable); }
    void OnDisable() override { Run(onDisable); }
    void OnDestroy() override { Run(onDestroy); }
    void OnFrame() override { Run(onFrame); }
    void OnPointerEnter() override { Run(onPointerEnter); }

    // Counts frames on its host until stopped: touching `ticks` after the host is freed is the
    // fault the sanitizer reports.
    Routine Tick() {
        for (;;) {
            // The wait comes before the count, so starting the routine adds nothing: after n
            // frames `ticks` is n, and 0 if it ends before its first frame.
            co_await NextFrame{};
            ++ticks;
        }
    }
    Routine Throws() {
        // The throw happens inside the coroutine body. The unreachable co_return below is what
        // makes this function a coroutine; without it the call itself would throw, before any
        // Routine existed.
        throw std::logic_error("no track");
        co_return;
    }

    // Tests fill these in after Make returns, so a step that runs while the component is being
    // added finds its hook empty.
    std::function<void(Hooks&)> onEnable, onDisable, onDestroy, onFrame, onPointerEnter;
    // The class does not change `enables` or `disables` itself; they move only in tests whose
    // hooks increment them.
    int enables = 0;
    int disables = 0;
    int ticks = 0;
    RoutineHandle started;

private:
    // An empty hook is skipped, since calling an empty std::function throws. The hook is called by
    // reference, so a step must not replace the hook it is running from.
    void Run(const std::function<void(Hooks&)>& step) {
        if (step) {
            step(*this);
        }
    }
};

// Each test starts and ends with a core reset, and collects the engine's log lines so that it can
// check what was refused or ended.
class LifetimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineCore::Reset();
        // The sink goes in after the reset, so lines from that reset are not collected. Each line
        // is copied because a string_view does not own its text.
        Log::SetSink([this](std::string_view line) { logLines.emplace_back(line); });
    }
    void TearDown() override {
        // Destroy steps of objects still alive run in this reset, when the test body's locals are
        // already gone, so a hook left on such an object must not use them. The sink captures
        // `this` and is replaced afterwards, while the fixture still exists.
        EngineCore::Reset();
        Log::SetSink({});
    }
    static void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            EngineCore::Get().RunFrame(kStep);
        }
    }
    // Static, like Frame, so that scene builders and hooks can call it without capturing the
    // fixture. The reference is good until the object that owns the component is destroyed.
    static Hooks& Make(const std::string& name, Transform* parent = nullptr) {
        return Objects::Create(name, parent).Add<Hooks>();
    }
    // Matches part of a line among everything collected since SetUp or the last clear, so a test
    // that loops over cases has to clear `logLines` between them.
    bool Logged(const std::string& part) const {
        for (const auto& line : logLines) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    std::vector<std::string> logLines;
};
} // namespace

TEST_F(LifetimeTest, RoutinesStartedByDestroyStepsAreRefusedAndNeverOutliveTheirHost) {
    // Each case starts a routine from a destroy step on a host that is going in the same pass.
    struct Case {
        const char* name;
        std::function<void(Hooks& parent, Hooks& child)> arm;
    };
    const Case cases[] = {
        {"own disable step",
         [](Hooks&, Hooks& child) {
             child.onDisable = [](Hooks& self) { self.started = self.StartRoutine(self.Tick()); };
         }},
        {"own destroy step",
         [](Hooks&, Hooks& child) {
             child.onDestroy = [](Hooks& self) { self.started = self.StartRoutine(self.Tick()); };
         }},
        // The parent's steps ran first in this pass; the child starts a routine on it after.
        {"host destroyed earlier in the pass",
         [](Hooks& parent, Hooks& child) {
             // The child's step uses `parent` after the parent's own steps have run, so the parent
             // must still be in memory until the whole pass is over.
             child.onDestroy = [&parent](Hooks&) {
                 parent.started = parent.StartRoutine(parent.Tick());
             };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the refusal logged by an earlier case would satisfy the check for this
        // one.
        logLines.clear();
        Hooks& parent = Make("parent");
        Hooks& child = Make("child", &parent.GetTransform());
        c.arm(parent, child);
        Objects::Destroy(parent.Owner());
        Frame();
        EXPECT_EQ(EngineCore::Get().LiveRoutines(), 0);
        EXPECT_TRUE(Logged("routine refused: Hooks on object being destroyed"));
        // More frames would resume a routine that had slipped in, and its count would then touch
        // the freed host.
        Frame(3);
        EXPECT_EQ(Objects::Count(), 0);
    }
}

TEST_F(LifetimeTest, ASceneLoadRefusesRoutinesOnTheObjectsItUnloads) {
    Scenes::Register("One", [] {
        Hooks& first = Make("first");
        Hooks& second = Make("second");
        // Both objects are roots, so the refusal has to cover everything the load removes, not
        // just one tree.
        second.onDestroy = [&first](Hooks&) { first.started = first.StartRoutine(first.Tick()); };
    });
    EngineCore::Get().Boot();
    Frame();
    // Boot has already brought up "One", so loading it again unloads that first pair, runs the
    // destroy step and builds a new pair.
    Scenes::Load("One");
    Frame(3);
    EXPECT_EQ(EngineCore::Get().LiveRoutines(), 0);
    EXPECT_TRUE(Logged("routine refused"));
}

TEST_F(LifetimeTest, ARoutineAnimatingAnotherObjectEndsWhenThatObjectIsDestroyed) {
    Hooks& host = Make("host");
    SceneObject& target = Objects::Create("target");
    // The target is a parameter and not a capture: parameters are kept in the coroutine frame,
    // while captures live in the lambda object, a temporary that is gone before the first resume.
    RoutineHandle tween = host.StartRoutine([](SceneObject& moved) -> Routine {
        // Ties this routine to an object other than its host. Without the watch, the loop would go
        // on moving `moved` after it is freed.
        co_await Watch(moved);
        for (;;) {
            co_await NextFrame{};
            moved.GetTransform().SetLocalPosition(moved.GetTransform().LocalPosition() + 1.0f);
        }
    }(target));
    Frame(2);
    // The wait comes first in the loop, so two frames make two moves of 1 each: 0 + 1 + 1 = 2.
    EXPECT_FLOAT_EQ(target.GetTransform().LocalPosition().x, 2.0f);
    Objects::Destroy(target);
    Frame(3);
    EXPECT_FALSE(tween.Running());
#if !defined(NDEBUG)
    // The log line is expected only in builds without NDEBUG; that the routine ends is checked in
    // both.
    EXPECT_TRUE(Logged("routine ended: an object it animates was destroyed (host 'host')"));
#endif
}

TEST_F(LifetimeTest, AWatchTakenByAnAwaitedRoutineEndsWithIt) {
    Hooks& host = Make("host");
    SceneObject& target = Objects::Create("target");
    int after = 0;
    RoutineHandle outer = host.StartRoutine([](SceneObject& moved, int& steps) -> Routine {
        // The inner routine takes the watch, waits one frame and finishes. The watch must go with
        // it, or destroying the target later would end the outer routine too.
        co_await [](SceneObject& m) -> Routine {
            co_await Watch(m);
            co_await NextFrame{};
        }(moved);
        // The target may go now: this routine no longer animates it.
        for (;;) {
            co_await NextFrame{};
            ++steps;
        }
    }(target, after));
    Frame(2);
    Objects::Destroy(target);
    Frame(3);
    EXPECT_TRUE(outer.Running());
    // The three frames after the destroy each add a step. The lower bound leaves open how many
    // steps ran before it.
    EXPECT_GE(after, 3);
}

TEST_F(LifetimeTest, StepsThatGrowTheListsTheEngineWalksDoNotBreakTheWalk) {
    // A child's enable step adds children to its parent while the parent is being activated.
    Hooks& parent = Make("parent");
    // The parent is inactive before the child is made, so the child's enable step waits for
    // SetActive(true) below, by which time its hook is in place.
    parent.Owner().SetActive(false);
    Hooks& child = Make("child", &parent.GetTransform());
    std::vector<Hooks*> extras;
    child.onEnable = [&extras, &parent](Hooks&) {
        // Forty additions are enough to make a vector that held one child reallocate, which would
        // leave an iterator or reference held by the walk dangling.
        for (int i = 0; i < 40; ++i) {
            extras.push_back(&Make("extra", &parent.GetTransform()));
        }
    };
    parent.Owner().SetActive(true);
    // The first child plus the 40 extras. The extras have empty hooks, so they add no more, and
    // each must end up active like the siblings that were there before.
    EXPECT_EQ(parent.GetTransform().Children().size(), 41u);
    for (const Hooks* extra : extras) {
        EXPECT_TRUE(extra->IsActiveAndEnabled());
    }

    // A listener that adds listeners, and a binding that adds bindings, while the event fires.
    UiEvent event;
    int fired = 0;
    event.Listen([&] {
        ++fired;
        for (int i = 0; i < 40; ++i) {
            // A listener added while the event fires waits for the next Invoke. The first call
            // therefore counts 1; the second runs this listener again and the 40 from the first
            // call, giving 42, and its own 40 new ones wait.
            event.Listen([&fired] { ++fired; });
        }
    });
    event.Invoke();
    EXPECT_EQ(fired, 1);
    event.Invoke();
    EXPECT_EQ(fired, 1 + 1 + 40);
    UiEvent cleared;
    cleared.Listen([&cleared, &fired] {
        // The listener removes itself while it runs, then still uses its captured `fired`, so the
        // event has to keep the running callable alive until it returns. This brings the count
        // from 42 to 43.
        cleared.Clear();
        ++fired;
    });
    cleared.Invoke();
    EXPECT_EQ(fired, 43);
}

TEST_F(LifetimeTest, APointerStepThatAddsComponentsToItsObjectDoesNotBreakTheDispatch) {
    SceneObject& eye = Objects::Create("camera");
    Camera& camera = eye.Add<Camera>();
    Camera::SetMain(&camera);
    EngineCore::Get().Input().screenSize = {540.0f, 960.0f};
    // The middle of the 540 by 960 screen, so the pointer falls on the box placed straight ahead
    // of the camera.
    EngineCore::Get().Input().pointerPosition = {270.0f, 480.0f};
    SceneObject& box = Objects::Create("box");
    box.GetTransform().SetLocalPosition({0.0f, 0.0f, 10.0f});
    box.Add<BoxCollider>();
    Hooks& first = box.Add<Hooks>();
    int entered = 0;
    first.onPointerEnter = [&entered](Hooks& self) {
        ++entered;
        for (int i = 0; i < 40; ++i) {
            // Grows the component list of the very object whose components are being told of the
            // pointer.
            self.Owner().Add<BoxCollider>();
        }
    };
    box.Add<Hooks>().onPointerEnter = [&entered](Hooks&) { ++entered; };
    Frame();
    // One count from each Hooks: the added colliders must neither hide the second behaviour nor
    // cause a repeated call.
    EXPECT_EQ(entered, 2);
}

TEST_F(LifetimeTest, MovingUnderAnInactiveParentDeactivatesAsSetActiveDoes) {
    SceneObject& hidden = Objects::Create("hidden");
    hidden.SetActive(false);
    Hooks& moved = Make("moved");
    Hooks& below = Make("below", &moved.GetTransform());
    moved.onDisable = [](Hooks& self) { ++self.disables; };
    moved.onEnable = [](Hooks& self) { ++self.enables; };
    below.onDisable = [](Hooks& self) { ++self.disables; };
    RoutineHandle ticking = moved.StartRoutine(moved.Tick());

    // The checks that follow come before any frame, so the move itself must run the disable steps,
    // down to the child, and end the routine.
    moved.GetTransform().SetParent(&hidden.GetTransform());
    EXPECT_EQ(moved.disables, 1);
    EXPECT_EQ(below.disables, 1);
    EXPECT_FALSE(ticking.Running());
    Frame(2);
    // The routine was ended while still in its first wait, so it has counted nothing.
    EXPECT_EQ(moved.ticks, 0);

    moved.GetTransform().SetParent(nullptr);
    // The count is 1 and not 2 because the hook was set after creation, so only the return to an
    // active place is counted.
    EXPECT_EQ(moved.enables, 1);
    EXPECT_TRUE(moved.IsActiveAndEnabled());
}

TEST_F(LifetimeTest, AwaitingAnEmptyRoutineGoesStraightOn) {
    Hooks& host = Make("host");
    bool after = false;
    RoutineHandle h = host.StartRoutine([](bool& reached) -> Routine {
        // A default Routine has no coroutine to run, so awaiting it must not suspend. `after` is
        // already true when StartRoutine returns, with no frame run.
        co_await Routine{};
        reached = true;
    }(after));
    EXPECT_TRUE(after);
    EXPECT_FALSE(h.Running());
}

TEST_F(LifetimeTest, ResetLeavesNoEngineStateBehind) {
    SceneObject& eye = Objects::Create("camera");
    Camera::SetMain(&eye.Add<Camera>());
    const int firstVoice = Objects::Create("voice").Add<AudioSource>().Voice();
    AudioListener::SetVolume(0.25f);
    Prefs().SetInt("left-over", 7);
    // References to objects made before this point, such as `eye`, must not be used after it.
    EngineCore::Reset();

    EXPECT_EQ(Camera::Main(), nullptr);
    // Getting the same voice number again shows that numbering starts over and that the old source
    // no longer holds its voice.
    EXPECT_EQ(Objects::Create("voice").Add<AudioSource>().Voice(), firstVoice);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.0f);
    EXPECT_FALSE(Prefs().HasKey("left-over"));
}

// Services live as long as the core they were installed in: a reset tears the old core down
// with them still reachable, then drops them, so nothing reaches a service its owner has freed.
TEST_F(LifetimeTest, ResetTearsDownWithTheInstalledServicesThenDropsThem) {
    // These services are locals, so the reset has to happen inside the test body; the one in
    // TearDown comes after they are gone.
    RecordingAudio audio;
    MemoryPrefs prefs;
    NullAds ads;
    NullPlacementAds placements;
    NullGames games;
    NullNotifications notifications;
    SetAudio(&audio);
    SetPrefs(&prefs);
    SetAds(&ads);
    SetPlacementAds(&placements);
    SetGames(&games);
    SetNotifications(&notifications);
    const int voice = Objects::Create("voice").Add<AudioSource>().Voice();
    // Writes through Prefs() during the teardown itself, which shows whether the installed store
    // can still be reached at that point.
    Make("saver").onDestroy = [](Hooks&) { Prefs().SetInt("saved on destroy", 1); };
    EngineCore::Reset();

    // Tearing down the audio source must release its voice through the installed audio, so the
    // release shows up in that object's record.
    const auto& events = audio.Events();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [voice](const auto& e) {
        return e.kind == RecordingAudio::EventKind::Release && e.voice == voice;
    }));
    EXPECT_TRUE(prefs.HasKey("saved on destroy"));

    EXPECT_NE(&Audio(), &audio);
    EXPECT_NE(&Prefs(), &prefs);
    EXPECT_NE(&Ads(), &ads);
    EXPECT_NE(&PlacementAds(), &placements);
    EXPECT_NE(&Games(), &games);
    EXPECT_NE(&Notifications(), &notifications);
    // The destroy step's write went to the installed store alone and did not carry over to the one
    // now in use.
    EXPECT_FALSE(Prefs().HasKey("saved on destroy"));
}

// What a destroy step makes under, or moves under, an object going in the same pass must not be
// left holding a parent that is freed: what it makes goes with the tree, what it moves stays.
TEST_F(LifetimeTest, DestroyStepsThatMakeObjectsUnderADyingTreeLoseThemWithIt) {
    struct Case {
        const char* name;
        std::function<void(Hooks& parent, Hooks& child)> arm;
    };
    const Case cases[] = {
        {"the parent's own destroy step",
         [](Hooks& parent, Hooks&) {
             parent.onDestroy = [](Hooks& self) { Make("made", &self.GetTransform()); };
         }},
        {"the child's step, under the parent",
         [](Hooks& parent, Hooks& child) {
             child.onDestroy = [&parent](Hooks&) { Make("made", &parent.GetTransform()); };
         }},
        {"the parent's disable step, under the child",
         [](Hooks& parent, Hooks& child) {
             // The disable step runs while the tree is already going, so a new child must be taken
             // along even when it is added below another dying object.
             parent.onDisable = [&child](Hooks&) {
                 Objects::Create("made", &child.GetTransform());
             };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hooks& parent = Make("parent");
        Hooks& child = Make("child", &parent.GetTransform());
        c.arm(parent, child);
        Objects::Destroy(parent.Owner());
        Frame();
        // Walking up from every object left touches whatever parent it holds.
        for (const auto& o : EngineCore::Get().AllObjects()) {
            EXPECT_TRUE(o->ActiveInHierarchy());
        }
        EXPECT_EQ(Objects::Count(), 0);
        Frame(2);
        EXPECT_EQ(EngineCore::Get().LiveRoutines(), 0);
    }
}

TEST_F(LifetimeTest, AMoveUnderAnObjectBeingDestroyedIsRefusedAndTheObjectStays) {
    struct Case {
        const char* name;
        // The name expected in the refusal, which differs by case because the move may target the
        // parent or the child.
        const char* under;
        // Moves `kept` under the tree that is going.
        std::function<void(Hooks& parent, Hooks& child, Hooks& kept)> arm;
    };
    const Case cases[] = {
        {"the parent's own destroy step", "parent",
         [](Hooks& parent, Hooks&, Hooks& kept) {
             parent.onDestroy = [&kept](Hooks& self) {
                 kept.GetTransform().SetParent(&self.GetTransform());
             };
         }},
        {"the child's disable step, under the parent", "parent",
         [](Hooks& parent, Hooks& child, Hooks& kept) {
             child.onDisable = [&kept, &parent](Hooks&) {
                 kept.GetTransform().SetParent(&parent.GetTransform());
             };
         }},
        {"the child's destroy step, under itself", "child",
         [](Hooks&, Hooks& child, Hooks& kept) {
             child.onDestroy = [&kept](Hooks& self) {
                 kept.GetTransform().SetParent(&self.GetTransform());
             };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logLines.clear();
        Hooks& parent = Make("parent");
        Hooks& child = Make("child", &parent.GetTransform());
        Hooks& kept = Make("kept");
        kept.onDisable = [](Hooks& self) { ++self.disables; };
        c.arm(parent, child, kept);
        Objects::Destroy(parent.Owner());
        Frame();
        // Stops the test if `kept` is gone, since the checks below would then read freed memory.
        ASSERT_EQ(Objects::Count(), 1);
        EXPECT_EQ(kept.GetTransform().Parent(), nullptr);
        EXPECT_TRUE(kept.IsActiveAndEnabled());
        // A refused move must leave no trace: had the object been attached and detached again, its
        // disable step would have run.
        EXPECT_EQ(kept.disables, 0);
        EXPECT_TRUE(Logged(std::string("move refused: 'kept' under '") + c.under +
                           "', which is being destroyed"));
        // Removes the survivor so that the next case can again expect exactly one object.
        Objects::Destroy(kept.Owner());
        Frame();
    }
}

TEST_F(LifetimeTest, ObjectsMadeByDestroyStepsDuringASceneUnloadGoWithTheScene) {
    int made = 0;
    Scenes::Register("One", [&made] {
        Make("leaving").onDestroy = [&made](Hooks&) {
            ++made;
            // A chain: the object made during the unload makes another when it is destroyed in
            // turn. The unload has to go on until no new ones appear, or one would turn up in the
            // next scene.
            Make("made in the unload").onDestroy = [](Hooks&) { Make("made by that one"); };
        };
        SceneObject& root = Objects::Create("kept root");
        // Shows the other side of the rule: a root marked this way must outlast the same unload
        // that takes the new objects.
        Objects::KeepAcrossLoads(root);
    });
    Scenes::Register("Two", [] { Objects::Create("two"); });
    EngineCore::Get().Boot();
    Frame();
    Scenes::Load("Two");
    Frame();
    EXPECT_EQ(made, 1);
    std::vector<std::string> names;
    for (const auto& o : EngineCore::Get().AllObjects()) {
        names.push_back(o->name);
    }
    // Also fixes the order: the kept object comes before the one the new scene creates.
    EXPECT_EQ(names, (std::vector<std::string>{"kept root", "two"}));
}

// A routine of another object that a routine awaits runs on that object: once the object is
// gone, the awaiting routine ends where it waits instead of stepping inside freed memory.
TEST_F(LifetimeTest, AwaitingARoutineOfAnotherObjectEndsWithThatObject) {
    Hooks& host = Make("host");
    Hooks& other = Make("other");
    int after = 0;
    RoutineHandle waiting = host.StartRoutine([](Hooks& awaited, int& steps) -> Routine {
        // Tick does not return, so the line after this one could run only if the engine resumed
        // the waiting routine by mistake once `other` was gone.
        co_await awaited.Tick();
        ++steps;
    }(other, after));
    Frame(2);
    EXPECT_EQ(other.ticks, 2);
    Objects::Destroy(other.Owner());
    Frame(3);
    EXPECT_FALSE(waiting.Running());
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(host.IsActiveAndEnabled());

    // Started on one host, a routine of another is tied to both.
    Hooks& third = Make("third");
    // The coroutine belongs to `third` and uses its members, while `host` runs it. The host stays
    // alive here, so the end must come from losing `third`.
    RoutineHandle borrowed = host.StartRoutine(third.Tick());
    Frame();
    Objects::Destroy(third.Owner());
    Frame(2);
    EXPECT_FALSE(borrowed.Running());
}

TEST_F(LifetimeTest, ReactivatingTheParentFromAChildsDisableStepKeepsStepsBalanced) {
    Hooks& parent = Make("parent");
    Hooks& first = Make("first", &parent.GetTransform());
    Hooks& second = Make("second", &parent.GetTransform());
    Hooks& below = Make("below", &first.GetTransform());
    const std::vector<Hooks*> all{&parent, &first, &second, &below};
    for (Hooks* h : all) {
        h->onEnable = [](Hooks& self) { ++self.enables; };
        h->onDisable = [](Hooks& self) { ++self.disables; };
    }
    first.onDisable = [&parent](Hooks& self) {
        ++self.disables;
        // Turns the parent back on while its own deactivation is still walking the children, some
        // of which may not have been reached yet.
        parent.Owner().SetActive(true);
    };
    // Each behaviour's enables less disables is 1 while it is active and enabled, else 0 (the
    // enable step of the first creation counts one).
    auto expectBalanced = [&all] {
        for (const Hooks* h : all) {
            SCOPED_TRACE(h->Owner().name);
            EXPECT_EQ(h->enables - h->disables, h->IsActiveAndEnabled() ? 1 : 0);
        }
    };
    for (Hooks* h : all) {
        // Creation ran the enable steps before the hooks were set, so that one is put in by hand.
        // A behaviour turned off and on again then has 2 enables less 1 disable, which is 1.
        h->enables = 1;
    }
    parent.Owner().SetActive(false);
    EXPECT_TRUE(parent.Owner().ActiveSelf());
    expectBalanced();
    // Drops the reactivation, so the next SetActive(false) goes through and each behaviour must
    // balance at 0.
    first.onDisable = [](Hooks& self) { ++self.disables; };
    parent.Owner().SetActive(false);
    expectBalanced();
    parent.Owner().SetActive(true);
    expectBalanced();
    EXPECT_TRUE(second.IsActiveAndEnabled());
}

TEST_F(LifetimeTest, ARoutineOrStepThatThrowsEndsWithALogLineNamingItAndTheFrameGoesOn) {
    Hooks& host = Make("host");
    Make("stepper").onFrame = [](Hooks&) { throw std::runtime_error("bad step"); };
    int later = 0;
    RoutineHandle throwing = host.StartRoutine([](int& steps) -> Routine {
        co_await NextFrame{};
        ++steps;
        // Thrown on the first frame. `later` staying at 1 over three frames shows that the routine
        // is not resumed after it.
        throw std::runtime_error("out of road");
    }(later));
    // Thrown from a routine it awaits, in the first step.
    RoutineHandle awaiting = host.StartRoutine([](Hooks& self) -> Routine {
        // The error crosses the await and ends this routine as well, but must not leave
        // StartRoutine, so the test goes on with `ticks` still 0.
        co_await self.Throws();
        ++self.ticks;
    }(host));
    EXPECT_FALSE(awaiting.Running());
    EXPECT_EQ(host.ticks, 0);
    // Started on the same host after one failure and before the other, to show that neither stops
    // the host's other routines: it counts all three frames.
    RoutineHandle ticking = host.StartRoutine(host.Tick());
    Frame(3);
    EXPECT_EQ(later, 1);
    EXPECT_FALSE(throwing.Running());
    EXPECT_TRUE(ticking.Running());
    EXPECT_EQ(host.ticks, 3);
    EXPECT_TRUE(Logged("routine threw: operator() on 'host': out of road; it ends"));
    // The line names the routine that threw, not the lambda awaiting it; a routine written as a
    // lambda goes by operator(), as in the check above.
    EXPECT_TRUE(Logged("routine threw: Hooks::Throws on 'host': no track; it ends"));
    EXPECT_TRUE(Logged("per-frame step threw: Hooks on 'stepper': bad step"));
}
