/*
 * Drives a fresh engine core frame by frame and checks what ran, in which order and in which
 * frame: routines, delayed calls, posted events, scene loads, destruction, pointer rays, component
 * lists and activity flags. Test behaviours append a tagged word to the shared list `calls` when
 * the engine reaches one of their steps, and the tests compare or search that list after running
 * frames. The fixture resets the core around a test, clears the list and catches log lines.
 * Creating objects writes to the list too, so many tests run a settling frame and clear it before
 * the part they measure. Rotation maths and random ranges are checked without the fixture.
 */
#include "platform/Engine.h"
#include "engine/EngineCore.h"
#include "engine/MemoryPrefs.h"
#include "platform/Assert.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Time.h"

#include "platform/Rendering.h"
#include "platform/Ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {
// The tests count waits in frames of this length: six of them make 0.1 s, thirty make half a
// second.
constexpr float kStep = 1.0f / 60.0f;

// Shared by the behaviours, hooks and posted events below, so entries from different sources fall
// into one sequence. It lives outside the fixture and must be cleared between tests.
std::vector<std::string> calls;

// Records its steps; the order is set per test through `order`.
class Recorder : public Behaviour {
public:
    explicit Recorder(std::string tag, int order = 0) : tag(std::move(tag)), order(order) {}
    const char* ClassName() const override { return "Recorder"; }
    int ExecutionOrder() const override { return order; }
    // The names that delayed calls and button bindings can look up; a name absent from this table
    // is logged as unknown. The array is static because the returned span only points at it and
    // must stay valid after the return.
    std::span<const NamedOperation> Operations() const override {
        static const NamedOperation ops[] = {HUEROLL_OPERATION(Recorder, Ping)};
        return ops;
    }
    void OnCreate() override { calls.push_back(tag + ".create"); }
    void OnEnable() override { calls.push_back(tag + ".enable"); }
    void OnFirstFrame() override { calls.push_back(tag + ".first"); }
    // Silent unless a test asks for it, so that tests which compare the whole list need not spell
    // out an entry for each frame.
    void OnFrame() override {
        if (logFrames) {
            calls.push_back(tag + ".frame");
        }
    }
    // The entry is written before the hook runs, so whatever the hook sets off is logged after
    // this disable. An empty hook is skipped, as calling an empty std::function throws.
    void OnDisable() override {
        calls.push_back(tag + ".disable");
        if (onDisable) {
            onDisable();
        }
    }
    void OnDestroy() override { calls.push_back(tag + ".destroy"); }
    void OnPointerEnter() override { calls.push_back(tag + ".enter"); }
    void OnPointerExit() override { calls.push_back(tag + ".exit"); }
    void Ping() { calls.push_back(tag + ".ping"); }
    std::function<void()> onDisable;

    // With a count of 2, "routine0" is logged inside StartRoutine, "routine1" one frame later and
    // "routine-end" the frame after that, because there is a wait after the last entry too.
    Routine NextFrames(int count) {
        for (int i = 0; i < count; ++i) {
            calls.push_back(tag + ".routine" + std::to_string(i));
            co_await NextFrame{};
        }
        calls.push_back(tag + ".routine-end");
    }
    // Puts the number of the frame it resumes in into the entry, so a test can check the exact
    // frame a wait ended in and not just that it ended.
    Routine Seconds(float s) {
        co_await WaitSeconds(s);
        calls.push_back(tag + ".waited@" + std::to_string(Time::FrameCount()));
    }
    Routine Child() {
        calls.push_back(tag + ".child-start");
        co_await NextFrame{};
        calls.push_back(tag + ".child-end");
    }
    // Waits on another routine: its last entry comes only once Child has run through its own wait
    // to its end.
    Routine Parent() {
        calls.push_back(tag + ".parent-start");
        co_await Child();
        calls.push_back(tag + ".parent-end");
    }
    // Records `label` once the wait `W` is over.
    template <class W> Routine After(W wait, std::string label) {
        // Both the wait and the label are parameters taken by value, so they live in the
        // coroutine's frame and outlast the temporaries they were made from.
        co_await wait;
        calls.push_back(tag + "." + label);
    }
    // Takes the handle by reference because the caller can assign it only after the start returns.
    // The wait before Stop gives it time to do so; stopping in the first step would act on a
    // handle that is still empty. The handle must outlive the routine.
    Routine StopsItself(RoutineHandle& self) {
        co_await NextFrame{};
        calls.push_back(tag + ".before-stop");
        self.Stop();
        calls.push_back(tag + ".rest-of-step");
        co_await NextFrame{};
        calls.push_back(tag + ".after-stop");
    }
    // The load is only requested in the frame that resumes the first wait. The first end-of-frame
    // wait ends in that same frame, with the old scene still there; the second ends one frame
    // later, after the load at that frame's start. One wait fewer would report the old scene.
    Routine ReloadThenTwoEndsOfFrame() {
        co_await NextFrame{};
        Scenes::Load(Scenes::ActiveIndex());
        co_await EndOfFrame{};
        co_await EndOfFrame{};
        calls.push_back(tag + ".after-two-ends scene=" + Scenes::ActiveName() +
                        " found=" + (Objects::FindByName("fresh") ? "yes" : "no"));
    }

    // Prefix of the entries this recorder writes, which tells several recorders apart in the one
    // list.
    std::string tag;
    int order = 0;
    bool logFrames = false;
};

// A store that notes when the frame commits its writes.
class CommitRecorder : public MemoryPrefs {
public:
    // Writes only the marker and does not call the base version, since just the moment of the
    // commit matters here.
    void EndFrame() override { calls.emplace_back("commit"); }
};

class EngineTest : public ::testing::Test {
protected:
    // The core is reset before the list is cleared, so entries made while an earlier core goes
    // away are dropped too. The log sink captures this fixture and must not outlive it.
    void SetUp() override {
        EngineCore::Reset();
        calls.clear();
        Log::SetSink([this](std::string_view line) { logLines.emplace_back(line); });
    }
    // Takes the sink away before the fixture and its `logLines` are destroyed; a later log line
    // would otherwise write into a dead object.
    void TearDown() override {
        EngineCore::Reset();
        Log::SetSink({});
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            EngineCore::Get().RunFrame(kStep);
        }
    }
    void Frame(const FrameHooks& hooks) { EngineCore::Get().RunFrame(kStep, hooks); }
    // An object with one recorder, built as a template so its creation steps run together.
    Recorder& Make(const std::string& tag, int order = 0) {
        // Tag and order are captured by value, so the template holds its own copies. The create
        // and enable steps run inside Spawn: both entries are in the list by the time this
        // returns, which is why callers clear it afterwards.
        Template t([tag, order](Transform* parent) -> SceneObject& {
            SceneObject& o = Objects::Create(tag, parent);
            o.Add<Recorder>(tag, order);
            return o;
        });
        return *Objects::Spawn(t).Get<Recorder>();
    }
    std::vector<std::string> logLines;
};

// Gives the place of the first match, or `calls.size()` when there is none. A test for presence is
// therefore "less than size" and one for absence "equal to size".
size_t IndexOf(const std::string& call) {
    for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i] == call) {
            return i;
        }
    }
    return calls.size();
}
} // namespace

TEST_F(EngineTest, PerFrameStepsRunBeforeNextFrameRoutinesInTheSameFrame) {
    Recorder& r = Make("a");
    r.logFrames = true;
    // Uses up the first-frame step, so that the frames measured below hold only per-frame and
    // routine entries.
    Frame();
    calls.clear();
    r.StartRoutine(r.NextFrames(2));
    ASSERT_EQ(calls, (std::vector<std::string>{"a.routine0"}));
    // One frame only: the per-frame step comes first, then the routine wakes from the wait it
    // began before the frame.
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.routine0", "a.frame", "a.routine1"}));
}

// A service event raised in the middle of a frame (here from a per-frame step and from the
// render phase) is handled at the start of the next frame, before that frame's input and steps.
TEST_F(EngineTest, EventsPostedMidFrameRunAtTheStartOfTheNextFrame) {
    Recorder& r = Make("a");
    r.logFrames = true;
    Frame();
    calls.clear();
    // Posted between frames, so it is due at the start of the very next one, ahead of the input
    // hook.
    MainThread::Post([] { calls.push_back("event1"); });
    FrameHooks hooks;
    hooks.pollEvents = [] { calls.push_back("input"); };
    hooks.render = [] {
        MainThread::Post([] {
            calls.push_back("event2");
            // Posted while the queue runs: the frame after.
            MainThread::Post([] { calls.push_back("event3"); });
        });
    };
    EngineCore::Get().RunFrame(kStep, hooks);
    EXPECT_EQ(calls, (std::vector<std::string>{"event1", "input", "a.frame"}));
    calls.clear();
    // Empty hooks: with the render hook given again, another "event2" would be posted and turn up
    // in the frame after.
    EngineCore::Get().RunFrame(kStep, {});
    EXPECT_EQ(calls, (std::vector<std::string>{"event2", "a.frame"}));
    calls.clear();
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"event3", "a.frame"}));
}

TEST_F(EngineTest, StartingARoutineRunsItsFirstStepInsideTheCaller) {
    Recorder& r = Make("a");
    calls.clear();
    RoutineHandle h = r.StartRoutine(r.Parent());
    // The nested routine starts at once too, up to its first wait.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.parent-start", "a.child-start"}));
    EXPECT_TRUE(h.Running());
    // A single frame is enough for both: the child ends in it and the parent goes on at once,
    // without another frame's delay.
    Frame();
    EXPECT_EQ(calls.back(), "a.parent-end");
    EXPECT_FALSE(h.Running());
}

TEST_F(EngineTest, GameSecondsFreezeAtTimeScaleZeroWhileUnscaledTimeRuns) {
    Recorder& r = Make("a");
    r.StartRoutine(r.Seconds(0.1f));
    // Time is frozen before any frame has run, so the wait has its full 0.1 s left when the scale
    // goes back to 1.
    Time::SetScale(0.0f);
    // Thirty frames are half a second of unscaled time, five times the wait, so a wait that
    // counted unscaled time would have ended here.
    Frame(30);
    EXPECT_TRUE(std::none_of(calls.begin(), calls.end(),
                             [](const std::string& c) { return c.starts_with("a.waited"); }));
    EXPECT_FLOAT_EQ(Time::UnscaledStep(), kStep);
    EXPECT_FLOAT_EQ(Time::Step(), 0.0f);
    EXPECT_DOUBLE_EQ(Time::GameTime(), 0.0);
    Time::SetScale(1.0f);
    // With 30 frames run, the entry looked for is "a.waited@36". The ten frames below leave room
    // for a late end, which would carry another number and fail the search.
    const int64_t resumeFrame = Time::FrameCount() + 6;
    Frame(10);
    // 0.1 s at 1/60 s a frame is reached in the sixth frame after time runs again.
    EXPECT_LT(IndexOf("a.waited@" + std::to_string(resumeFrame)), calls.size());
}

TEST_F(EngineTest, DeactivatingTheHostStopsRoutinesAndInactiveHostsAreRefused) {
    Recorder& r = Make("a");
    RoutineHandle h = r.StartRoutine(r.NextFrames(5));
    r.Owner().SetActive(false);
    EXPECT_FALSE(h.Running());
    Frame(3);
    // "routine0" was logged by the start itself, so the first entry that must be missing is
    // "routine1".
    EXPECT_EQ(IndexOf("a.routine1"), calls.size());

    // Calling the coroutine only creates it; its body waits for StartRoutine. A refusal can thus
    // drop it before it has logged anything.
    RoutineHandle refused = r.StartRoutine(r.NextFrames(1));
    EXPECT_FALSE(refused.Running());
    // The refused routine never ran its first step.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "a.routine0"), 1);
    // Stops the test here if nothing was logged, because back() on an empty vector is undefined.
    ASSERT_FALSE(logLines.empty());
    EXPECT_NE(logLines.back().find("routine refused"), std::string::npos);

    // Disabling only the behaviour keeps its routines going.
    r.Owner().SetActive(true);
    // The host is active again, so this start is accepted. With three waits in the routine it
    // still has some left after the one frame below, and a handle that is not running can only
    // mean it was stopped.
    RoutineHandle kept = r.StartRoutine(r.NextFrames(3));
    r.SetEnabled(false);
    Frame();
    EXPECT_TRUE(kept.Running());
}

TEST_F(EngineTest, DelayedCallByUnknownNameLogsAndGoesOn) {
    Recorder& r = Make("a");
    // 0.05 s is about three frames at this step; five frames leave a margin.
    r.CallLater("Ping", 0.05f);
    r.CallLater("NoSuchOperation", 0.0f);
    Frame(5);
    EXPECT_LT(IndexOf("a.ping"), calls.size());
    // Exactly one line: the known name is called without logging, and the unknown one neither
    // repeats its message nor keeps "Ping" from running.
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("NoSuchOperation"), std::string::npos);
}

TEST_F(EngineTest, DelayedCallsCountGameTime) {
    Recorder& r = Make("a");
    r.CallLater("Ping", 0.05f);
    Time::SetScale(0.0f);
    // Twenty frames are a third of a second unscaled, far past the delay of 0.05 s, yet no game
    // time has gone by.
    Frame(20);
    EXPECT_EQ(IndexOf("a.ping"), calls.size());
    Time::SetScale(1.0f);
    Frame(4);
    EXPECT_LT(IndexOf("a.ping"), calls.size());
}

TEST_F(EngineTest, ReloadHappensNextFrameKeepsSurvivorsAndTwoEndOfFrameWaitsSeeTheNewScene) {
    // Tells the two builds of "Run" apart: the first makes "old", the second "fresh". The scene's
    // builder holds a reference to this local, so it may be run only while this test is.
    int builds = 0;
    // The first scene makes the survivor and asks for the next scene from inside its own build.
    Scenes::Register("Boot", [] {
        SceneObject& root = Objects::Create("root");
        root.Add<Recorder>("root");
        Objects::KeepAcrossLoads(root);
        Scenes::Load("Run");
    });
    Scenes::Register("Run", [&builds] {
        ++builds;
        Objects::Create(builds == 1 ? "old" : "fresh").Add<Recorder>("run");
    });
    EngineCore::Get().Boot();
    // Gives the load requested by "Boot" the frame it needs to take effect.
    Frame(2);
    ASSERT_EQ(Scenes::ActiveName(), "Run");
    ASSERT_NE(Objects::FindByName("old"), nullptr);
    Recorder& root = *Objects::FindByName("root")->Get<Recorder>();

    // Frame f requests the reload and starts the two end-of-frame waits.
    calls.clear();
    // Runs only as far as the first wait. The load itself is requested in the next frame, when the
    // routine resumes.
    root.StartRoutine(root.ReloadThenTwoEndsOfFrame());
    Frame();
    EXPECT_NE(Objects::FindByName("old"), nullptr);
    // The routine has passed its first end-of-frame wait here but writes nothing until the second,
    // so an entry now would mean the two waits ended in one frame.
    EXPECT_TRUE(calls.empty());
    Frame();
    EXPECT_EQ(Objects::FindByName("old"), nullptr);
    ASSERT_NE(Objects::FindByName("fresh"), nullptr);
    ASSERT_NE(Objects::FindByName("root"), nullptr);
    EXPECT_EQ(calls.back(), "root.after-two-ends scene=Run found=yes");
}

TEST_F(EngineTest, ExecutionOrderHoldsInCreateAndFirstFrameSteps) {
    // Built in the order 5, -10, 0 to show that the execution order decides and not the order of
    // creation. Create and enable run as a pair per behaviour, and the first-frame steps follow as
    // a pass of their own.
    Scenes::Register("Order", [] {
        Objects::Create("late").Add<Recorder>("late", 5);
        Objects::Create("early").Add<Recorder>("early", -10);
        Objects::Create("mid").Add<Recorder>("mid", 0);
    });
    EngineCore::Get().Boot();
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"early.create", "early.enable", "mid.create",
                                               "mid.enable", "late.create", "late.enable",
                                               "early.first", "mid.first", "late.first"}));
}

TEST_F(EngineTest, ObjectsCreatedDuringAFrameGetTheirFirstFrameStepNextFrame) {
    Recorder& r = Make("a");
    Frame();
    calls.clear();
    // The lambda captures nothing, and must not: its closure is a temporary that is gone when the
    // routine resumes, while captures would still be read through it.
    r.StartRoutine([]() -> Routine {
        co_await NextFrame{};
        Template t([](Transform* parent) -> SceneObject& {
            SceneObject& o = Objects::Create("b", parent);
            o.Add<Recorder>("b");
            return o;
        });
        Objects::Spawn(t);
    }());
    // Routines resume after the frame's first-frame pass, so the new object has missed that pass
    // and gets its step in the following frame.
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"b.create", "b.enable"}));
    Frame();
    EXPECT_EQ(calls.back(), "b.first");
}

TEST_F(EngineTest, FindsOnlyActiveObjectsAndDestroysAtTheEndOfTheFrame) {
    Recorder& r = Make("a");
    r.Owner().tag = "Player";
    EXPECT_EQ(Objects::FindWithTag("Player"), &r.Owner());
    r.Owner().SetActive(false);
    EXPECT_EQ(Objects::FindByName("a"), nullptr);
    r.Owner().SetActive(true);
    Objects::Destroy(r.Owner());
    // Destroy only marks the object: it can still be found until the end of the frame, so code
    // running later in that frame must expect to meet it.
    EXPECT_EQ(Objects::FindWithTag("Player"), &r.Owner());
    Frame();
    EXPECT_EQ(Objects::FindWithTag("Player"), nullptr);
    EXPECT_EQ(Objects::Count(), 0);
}

TEST_F(EngineTest, OneFrameRunsEveryPhaseInItsOrder) {
    // Everything set up to act in the frame under test; all of it kept across the scene load
    // that frame begins with.
    auto kept = [](SceneObject& o) -> SceneObject& {
        Objects::KeepAcrossLoads(o);
        return o;
    };
    Scenes::Register("Order", [] { Objects::Create("scene").Add<Recorder>("scene"); });
    InputState& in = EngineCore::Get().Input();
    // A 9:16 window, whose centre (270, 480) lies straight ahead of the camera, where the box
    // stands.
    in.screenSize = {540.0f, 960.0f};
    SceneObject& eye = kept(Objects::Create("camera"));
    Camera::SetMain(&eye.Add<Camera>());
    SceneObject& box = kept(Objects::Create("box"));
    box.GetTransform().SetLocalPosition({0.0f, 0.0f, 10.0f});
    box.Add<BoxCollider>();
    box.Add<Recorder>("box");
    SceneObject& canvas = kept(Objects::Create("canvas"));
    canvas.Add<Canvas>();
    SceneObject& button = Objects::Create("button", &canvas.GetTransform());
    RectTransform& rect = button.Add<RectTransform>();
    // Anchors at opposite corners with no extra size stretch the button over the whole canvas, so
    // a press and a release anywhere in the window both land on it.
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {0.0f, 0.0f};
    button.Add<Image>();
    button.Add<UiButton>().onClick.Bind(button.Add<Recorder>("ui"), "Ping");
    UiAnimation& anim = button.Add<UiAnimation>();
    // The scale goes from 1 to 2 within a second, so a single frame already lifts it measurably
    // above 1.
    anim.keys = {{0.0f, Vec3(1.0f), 1.0f}, {1.0f, Vec3(2.0f), 1.0f}};
    Recorder& r = Make("a");
    kept(r.Owner());
    r.logFrames = true;
    Recorder& doomed = Make("doomed");
    kept(doomed.Owner());

    // The frame before: the pointer presses the full-window button away from the box.
    in.pointerPressed = true;
    // Near a corner, away from the box, so the enter step is left for the frame under test. The
    // button needs its press one frame earlier, because a click is a press followed by a release.
    in.pointerPosition = {10.0f, 10.0f};
    // Also uses up the first-frame steps of the recorders made so far. Only "b" and "scene", which
    // come later, have theirs in the measured frame.
    Frame();
    in.pointerPressed = false;

    // Requests for the frame under test.
    Scenes::Load("Order");
    kept(Make("b").Owner());
    r.CallLater("Ping", 0.0f);
    (void)r.StartRoutine(r.After(NextFrame{}, "next"));
    (void)r.StartRoutine(r.After(WaitSeconds(0.0f), "seconds"));
    (void)r.StartRoutine(r.After(EndOfFrame{}, "end-of-frame"));
    anim.Play();
    // Only marked here; its disable and destroy entries must come near the end of the frame, after
    // the end-of-frame routine.
    Objects::Destroy(doomed.Owner());
    in.pointerReleased = true;
    // The move to the centre makes the ray hit the box, and the release on the button completes
    // its click: both pointer entries come from this one frame.
    in.pointerPosition = {270.0f, 480.0f};
    calls.clear();
    CommitRecorder store;
    // The store is a local and the engine keeps a pointer to it, so it has to be taken out again
    // before this test returns.
    SetPrefs(&store);
    float scaleAtRender = 0.0f;
    Frame(FrameHooks{[] { calls.push_back("poll"); },
                     [&] {
                         calls.push_back("render");
                         scaleAtRender = button.GetTransform().LocalScale().x;
                     }});

    // The load comes before the input poll, which is why the new scene's first-frame step runs in
    // the same frame. Pointer events come before per-frame steps; delayed calls, next-frame
    // routines and timed waits follow in that order. Destruction comes after the end-of-frame
    // routines and before the store's commit, so what a destroy step saves is still in this
    // frame's commit.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"scene.create", "scene.enable", "poll", "b.first",
                                        "scene.first", "ui.ping", "box.enter", "a.frame", "a.ping",
                                        "a.next", "a.seconds", "render", "a.end-of-frame",
                                        "doomed.disable", "doomed.destroy", "commit"}));
    // The checks since the store went in are EXPECTs, which go on after a failure, so this line is
    // reached even then.
    SetPrefs(nullptr);
    // Widget animations advance before the render.
    EXPECT_GT(scaleAtRender, 1.0f);
}

TEST_F(EngineTest, TheFrameTimeIsClampedToAThirdOfASecond) {
    // One second is cut to a third, a quarter passes unchanged and a negative time counts as zero,
    // so game time never runs backwards.
    const struct {
        float measured;
        float used;
    } cases[] = {{1.0f, 1.0f / 3.0f}, {0.25f, 0.25f}, {-1.0f, 0.0f}};
    // The scale applies after the clamp: one measured second gives 1/3 s unscaled and 1/6 s of
    // game time. Scaling first would give 1/3 s of game time.
    Time::SetScale(0.5f);
    for (const auto& c : cases) {
        // Game time adds up over the cases, so the difference is compared.
        const double before = Time::GameTime();
        EngineCore::Get().RunFrame(c.measured);
        EXPECT_FLOAT_EQ(Time::UnscaledStep(), c.used);
        EXPECT_FLOAT_EQ(Time::Step(), c.used * 0.5f);
        EXPECT_NEAR(Time::GameTime() - before, c.used * 0.5, 1e-6);
    }
}

TEST_F(EngineTest, DestroyingATreeRunsDisableThenDestroyPerObjectInCreationOrder) {
    // One child is older than its parent and one is younger, so creation order differs from a walk
    // down the tree from the parent.
    Recorder& early = Make("early-child");
    Recorder& parent = Make("parent");
    Recorder& late = Make("late-child");
    early.GetTransform().SetParent(&parent.GetTransform());
    late.GetTransform().SetParent(&parent.GetTransform());
    // "routine0" is logged here and "routine1" in the frame below, both before the list is
    // cleared. That leaves "routine2" for the frame that destroys the tree.
    RoutineHandle childRoutine = late.StartRoutine(late.NextFrames(10));
    Frame();
    calls.clear();
    Objects::Destroy(parent.Owner());
    Frame();
    // The child's routine still steps in the frame; the tree goes at its end.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"late-child.routine2", "early-child.disable",
                                        "early-child.destroy", "parent.disable", "parent.destroy",
                                        "late-child.disable", "late-child.destroy"}));
    EXPECT_FALSE(childRoutine.Running());
    EXPECT_EQ(Objects::Count(), 0);
    // Destroying the host must also release its routine's state, beyond merely no longer resuming
    // it.
    EXPECT_EQ(EngineCore::Get().LiveRoutines(), 0);
}

TEST_F(EngineTest, StoppedRoutinesRunNoFurtherStep) {
    Recorder& r = Make("a");
    // The start logs "routine0" and the frame below "routine1", so "routine2" is the first entry
    // the stop has to prevent.
    RoutineHandle outside = r.StartRoutine(r.NextFrames(5));
    Frame();
    outside.Stop();
    EXPECT_FALSE(outside.Running());
    Frame(3);
    EXPECT_EQ(IndexOf("a.routine2"), calls.size());

    // A routine that stops itself finishes the step it is in, then goes.
    calls.clear();
    RoutineHandle self;
    self = r.StartRoutine(r.StopsItself(self));
    EXPECT_TRUE(self.Running());
    Frame();
    EXPECT_FALSE(self.Running());
    Frame(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.before-stop", "a.rest-of-step"}));
    // The routine that stopped itself is swept as well, though it could not be removed while its
    // own step was running.
    EXPECT_EQ(EngineCore::Get().LiveRoutines(), 0);
}

// A finished routine's state is used again by the next start: the old handle must neither see
// the new routine as its own nor stop it.
TEST_F(EngineTest, AHandleOfASweptRoutineLeavesTheRoutineInItsSlotAlone) {
    Recorder& r = Make("a");
    RoutineHandle old = r.StartRoutine(r.NextFrames(1));
    // The first frame ends the routine; the second leaves time for its state to be swept and
    // become free for the next start.
    Frame(2);
    ASSERT_FALSE(old.Running());
    RoutineHandle next = r.StartRoutine(r.NextFrames(5));
    EXPECT_FALSE(old.Running());
    // Must do nothing: the handle has to notice that its slot now belongs to a later routine.
    old.Stop();
    EXPECT_TRUE(next.Running());
    next.Stop();
    EXPECT_FALSE(next.Running());
}

TEST_F(EngineTest, AMissingMainCameraOrBrokenPreconditionFailsLoudly) {
    // A death test runs its statement in a child process, so the abort does not end this test and
    // the lines below still run in the parent.
    EXPECT_DEATH(Camera::RequireMain(), "assertion failed: no main camera");
    EXPECT_DEATH(HUEROLL_ASSERT(1 + 1 == 3, "arithmetic"), "assertion failed: arithmetic");
    SceneObject& eye = Objects::Create("camera");
    Camera& camera = eye.Add<Camera>();
    Camera::SetMain(&camera);
    EXPECT_EQ(&Camera::RequireMain(), &camera);
}

TEST_F(EngineTest, ComponentLookUpsSeeComponentsAddedAfterThem) {
    SceneObject& o = Objects::Create("o");
    // These misses come before the components are added: a look-up that remembered "none" without
    // dropping it on Add would go on hiding them.
    EXPECT_EQ(o.Get<Graphic>(), nullptr);
    EXPECT_EQ(o.Get<Camera>(), nullptr);
    Image& image = o.Add<Image>();
    // A base class finds its derived component; an unrelated type still finds nothing.
    EXPECT_EQ(o.Get<Graphic>(), &image);
    EXPECT_EQ(o.Get<Image>(), &image);
    EXPECT_EQ(o.Get<Text>(), nullptr);
    Camera& camera = o.Add<Camera>();
    EXPECT_EQ(o.Get<Camera>(), &camera);
    // The first of a type wins, as before the second was added.
    o.Add<Image>();
    EXPECT_EQ(o.Get<Graphic>(), &image);
}

TEST_F(EngineTest, DrawnComponentsAreListedInTheirObjectsCreationOrderUntilDestroyed) {
    SceneObject& older = Objects::Create("older");
    SceneObject& newer = Objects::Create("newer");
    // Created last but placed under the oldest object: a listing by tree would put it before
    // "newer", one by creation puts it after.
    SceneObject& gone = Objects::Create("gone", &older.GetTransform());
    // Added newest object first: the lists still follow the objects' creation.
    MeshRenderer& newerRenderer = newer.Add<MeshRenderer>();
    Canvas& newerCanvas = newer.Add<Canvas>();
    InputField& newerField = newer.Add<InputField>();
    MeshRenderer& goneRenderer = gone.Add<MeshRenderer>();
    InputField& goneField = gone.Add<InputField>();
    MeshRenderer& olderRenderer = older.Add<MeshRenderer>();
    // Two renderers on one object keep the order in which they were added.
    MeshRenderer& olderSecond = older.Add<MeshRenderer>();
    Canvas& olderCanvas = older.Add<Canvas>();
    older.Add<Image>();
    const EngineCore& core = EngineCore::Get();
    EXPECT_EQ(core.MeshRenderers(), (std::vector<MeshRenderer*>{&olderRenderer, &olderSecond,
                                                                &newerRenderer, &goneRenderer}));
    EXPECT_EQ(core.Canvases(), (std::vector<Canvas*>{&olderCanvas, &newerCanvas}));
    EXPECT_EQ(core.InputFields(), (std::vector<InputField*>{&newerField, &goneField}));

    // The lists change only when the object goes at the end of the frame, so a frame has to run
    // before they are read again.
    Objects::Destroy(gone);
    Frame();
    EXPECT_EQ(core.MeshRenderers(),
              (std::vector<MeshRenderer*>{&olderRenderer, &olderSecond, &newerRenderer}));
    EXPECT_EQ(core.InputFields(), (std::vector<InputField*>{&newerField}));
    Objects::Destroy(older);
    Frame();
    EXPECT_EQ(core.MeshRenderers(), (std::vector<MeshRenderer*>{&newerRenderer}));
    EXPECT_EQ(core.Canvases(), (std::vector<Canvas*>{&newerCanvas}));
}

TEST_F(EngineTest, APointerRayIsCastWhenThePointerMovesOrPresses) {
    InputState& in = EngineCore::Get().Input();
    in.screenSize = {540.0f, 960.0f};
    // Starts away from the box, so the settling frame makes no enter entry.
    in.pointerPosition = {10.0f, 10.0f};
    SceneObject& eye = Objects::Create("camera");
    Camera::SetMain(&eye.Add<Camera>());
    SceneObject& box = Objects::Create("box");
    box.GetTransform().SetLocalPosition({0.0f, 0.0f, 10.0f});
    box.Add<BoxCollider>();
    box.Add<Recorder>("box");
    Frame();
    calls.clear();
    in.pointerPosition = {270.0f, 480.0f};
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"box.enter"}));

    // A still pointer keeps what it is over, even when the box moves away under it...
    box.GetTransform().SetLocalPosition({1.5f, 0.0f, 10.0f});
    // Two frames with an unmoved, unpressed pointer: no ray is cast, so no exit is logged although
    // the box has left the centre.
    Frame(2);
    EXPECT_EQ(calls.size(), 1u);
    // ...until it presses or moves.
    in.pointerPressed = true;
    Frame();
    in.pointerPressed = false;
    // The press casts a new ray at the centre, which now misses the box.
    EXPECT_EQ(calls, (std::vector<std::string>{"box.enter", "box.exit"}));
    // The box's centre in window pixels: half the view is 5 * 9 / 16 units wide.
    in.pointerPosition = {270.0f + 1.5f * 270.0f / (5.0f * 9.0f / 16.0f), 480.0f};
    // Half the view is 2.8125 units across 270 pixels, or 96 pixels a unit. The box at 1.5 units
    // is thus 144 pixels right of the centre, at x = 414.
    Frame();
    EXPECT_EQ(calls.back(), "box.enter");
}

TEST(Rotation, CheckVectorsOfTheLeftHandedConvention) {
    struct Case {
        Vec3 euler;
        Vec3 in;
        Vec3 out;
    };
    // Degrees about x, y and z, a vector, and where the turn takes it. In the fourth case the turn
    // about x takes up (0, 1, 0) to forward (0, 0, 1), and the turn about y then takes that to
    // right (1, 0, 0); the other order would leave it at forward.
    const Case cases[] = {
        {{0.0f, 90.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}},
        {{90.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
        {{0.0f, 0.0f, 90.0f}, {0.0f, 1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}},
        // z applies first, then x, then y.
        {{90.0f, 90.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
        {{0.0f, 90.0f, 90.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        const Vec3 got = QuatFromEuler(c.euler) * c.in;
        EXPECT_TRUE(ApproxEqual(got, c.out)) << got.x << " " << got.y << " " << got.z;
        // The angles may come back different from those given, as several triples describe one
        // turn, above all with x at 90 degrees. The test therefore compares what the turn does to
        // the vector and not the angles.
        const Vec3 back = EulerFromQuat(QuatFromEuler(c.euler));
        EXPECT_TRUE(ApproxEqual(QuatFromEuler(back) * c.in, c.out));
    }
}

// World Euler angles set under turned parents, the same angles under several parents in turn:
// each child faces the angles in the world, and a repeat under the same parent gives the very
// same local turn.
TEST_F(EngineTest, WorldEulerAnglesUnderTurnedParentsFaceTheWorldAngles) {
    // No turn, a turn about one axis and one about two, so the local rotation needed for the same
    // world angles differs from child to child.
    const Vec3 parentTurns[] = {{0.0f, 0.0f, 0.0f}, {0.0f, 90.0f, 0.0f}, {30.0f, 0.0f, 45.0f}};
    const Vec3 angles[] = {{0.0f, 90.0f, 0.0f}, {0.0f, 180.0f, 0.0f}, {10.0f, 20.0f, 30.0f}};
    std::vector<Transform*> children;
    for (const Vec3& turn : parentTurns) {
        SceneObject& parent = Objects::Create("parent");
        parent.GetTransform().SetLocalEulerAngles(turn);
        children.push_back(&Objects::Create("child", &parent.GetTransform()).GetTransform());
    }
    // The second pass asks for the same angles again after others were set in between, so a stale
    // result kept from an earlier call would show.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Vec3& a : angles) {
            for (Transform* child : children) {
                child->SetEulerAngles(a);
                const Quat first = child->LocalRotation();
                const Vec3 in{0.3f, -0.5f, 0.8f};
                EXPECT_TRUE(ApproxEqual(child->Rotation() * in, QuatFromEuler(a) * in))
                    << "angles " << a.x << " " << a.y << " " << a.z;
                child->SetEulerAngles(a);
                // Compared exactly: setting the same angles twice must not let the rotation drift
                // by even a rounding error.
                EXPECT_EQ(child->LocalRotation(), first);
            }
        }
    }
}

TEST(RandomRanges, BothEndsOfTheFloatRangeOccurAndTheIntegerTopNever) {
    Random::Seed(7);
    bool sawLow = false;
    bool sawHigh = false;
    bool sawZero = false;
    bool sawOne = false;
    // Hitting an end exactly is rare among the floats of the range, hence the very high limit; the
    // loop stops as soon as both ends have been seen. The fixed seed makes the run repeatable.
    for (int i = 0; i < 60000000 && !(sawLow && sawHigh); ++i) {
        const float v = Random::Range(9.5f, 18.0f);
        ASSERT_GE(v, 9.5f);
        ASSERT_LE(v, 18.0f);
        sawLow |= v == 9.5f;
        sawHigh |= v == 18.0f;
    }
    EXPECT_TRUE(sawLow);
    EXPECT_TRUE(sawHigh);
    for (int i = 0; i < 1000; ++i) {
        // The integer version leaves out its upper bound: Range(0, 2) gives 0 or 1, so a
        // container's size can be passed as the top when picking an index.
        const int k = Random::Range(0, 2);
        ASSERT_TRUE(k == 0 || k == 1);
        sawZero |= k == 0;
        sawOne |= k == 1;
    }
    EXPECT_TRUE(sawZero && sawOne);
    // An empty integer range gives its lower bound.
    EXPECT_EQ(Random::Range(3, 3), 3);
}

// The engine keeps each object's activity in the hierarchy as a flag; it must agree with the
// parent chain after every switch and move, inside recipes too, and with steps that switch or
// move objects while the engine walks a change.
TEST_F(EngineTest, ActivityInTheHierarchyAgreesWithTheParentChainThroughSwitchesAndMoves) {
    // Works the answer out afresh from the object and its ancestors: a single one switched off
    // makes it inactive. The engine's flag is measured against this.
    auto walked = [](const SceneObject& o) {
        for (const Transform* t = &o.GetTransform(); t; t = t->Parent()) {
            if (!t->Owner().ActiveSelf()) {
                return false;
            }
        }
        return true;
    };
    // Counts an object as under itself, which lets the one test also catch an attempt to make
    // something its own parent.
    auto under = [](const SceneObject& o, const SceneObject& root) {
        for (const Transform* t = &o.GetTransform(); t; t = t->Parent()) {
            if (t == &root.GetTransform()) {
                return true;
            }
        }
        return false;
    };
    // Checks the core's whole object list, including the leaf that is never picked below. A failed
    // ASSERT leaves only this lambda, and the test goes on.
    auto expectAgree = [&walked](const char* after) {
        for (const auto& o : EngineCore::Get().AllObjects()) {
            ASSERT_EQ(o->ActiveInHierarchy(), walked(*o)) << o->name << " after " << after;
        }
    };
    // Ten objects; a recipe builds three more, one hidden inside the build.
    std::vector<SceneObject*> all;
    for (int i = 0; i < 10; ++i) {
        all.push_back(&Make("o" + std::to_string(i)).Owner());
    }
    // The leaf's own switch is on but its parent's is off, so it must come out inactive: the flag
    // has to be right for objects switched while the recipe is still being built.
    Template nested([](Transform* parent) -> SceneObject& {
        SceneObject& top = Objects::Create("top", parent);
        SceneObject& mid = Objects::Create("mid", &top.GetTransform());
        mid.SetActive(false);
        Objects::Create("leaf", &mid.GetTransform()).SetActive(true);
        return top;
    });
    SceneObject& top = Objects::Spawn(nested, &all[3]->GetTransform());
    expectAgree("the recipe");
    // These two become entries 10 and 11, so the random steps also move and switch parts of the
    // recipe.
    all.push_back(&top);
    all.push_back(&top.GetTransform().Children()[0]->Owner());
    // A step that moves and switches others while a change is walked.
    all[5]->Get<Recorder>()->onDisable = [&all, &under] {
        // Object 6 may go under 5 only while 5 is not already under 6; otherwise the parent chain
        // would close into a ring and walks up it would never end.
        if (!under(*all[5], *all[6])) {
            all[6]->GetTransform().SetParent(&all[5]->GetTransform());
        }
        all[1]->SetActive(!all[1]->ActiveSelf());
    };

    // The same 400 steps on each run, so a failure named by its step number can be repeated.
    Random::Seed(7);
    for (int step = 0; step < 400; ++step) {
        SceneObject& o = *all[size_t(Random::Range(0, int(all.size())))];
        // 0 switches the object, 1 makes it a root and 2 moves it under another. A move that would
        // form a ring makes it a root instead.
        const int what = Random::Range(0, 3);
        if (what == 0) {
            o.SetActive(!o.ActiveSelf());
        } else {
            SceneObject& to = *all[size_t(Random::Range(0, int(all.size())))];
            // Also true when both picks are the same object.
            const bool cycle = under(to, o);
            o.GetTransform().SetParent(what == 1 || cycle ? nullptr : &to.GetTransform());
        }
        expectAgree(("step " + std::to_string(step)).c_str());
    }
    // The step reaches this test's locals: not from the teardown.
    all[5]->Get<Recorder>()->onDisable = {};
}

namespace {
// Behaviours that have one frame step, the other, one through a base class, or neither.
class FrameOnly : public Behaviour {
public:
    explicit FrameOnly(std::string tag, int order = 0) : tag(std::move(tag)), order(order) {}
    const char* ClassName() const override { return "FrameOnly"; }
    int ExecutionOrder() const override { return order; }
    void OnFrame() override { calls.push_back(tag + ".frame"); }
    std::string tag;
    int order;
};
// Overrides nothing but the name, so its frame step is found only if inherited steps count.
class InheritsFrame : public FrameOnly {
public:
    using FrameOnly::FrameOnly;
    const char* ClassName() const override { return "InheritsFrame"; }
};
class FirstOnly : public Behaviour {
public:
    explicit FirstOnly(std::string tag) : tag(std::move(tag)) {}
    const char* ClassName() const override { return "FirstOnly"; }
    void OnFirstFrame() override { calls.push_back(tag + ".first"); }
    std::string tag;
};
class NoSteps : public Behaviour {
public:
    const char* ClassName() const override { return "NoSteps"; }
};
} // namespace

// The frame passes visit only behaviours with a step of their own or inherited, in execution
// order whatever order they were added in, an inactive one from the frame after it shows, a
// disabled one not at all, and none once destroyed.
TEST_F(EngineTest, FrameStepsReachEveryBehaviourThatHasThemInExecutionOrder) {
    SceneObject& a = Objects::Create("a");
    a.Add<NoSteps>();
    a.Add<FrameOnly>("late", 5);
    a.Add<InheritsFrame>("early", -5);
    a.Add<FirstOnly>("first");
    SceneObject& hidden = Objects::Create("hidden");
    // Hidden before its behaviours are added, so neither of them takes part in the first frame.
    hidden.SetActive(false);
    hidden.Add<InheritsFrame>("hidden", -10);
    hidden.Add<FirstOnly>("hidden-first");
    FrameOnly& off = Objects::Create("off").Add<FrameOnly>("off", 0);
    off.SetEnabled(false);
    Frame();
    // The first-frame pass is over before any per-frame step, so "first.first" leads although
    // "early" has the lowest order among the active behaviours.
    EXPECT_EQ(calls, (std::vector<std::string>{"first.first", "early.frame", "late.frame"}));

    calls.clear();
    hidden.SetActive(true);
    Frame();
    // Being shown brings the first-frame step and the frame step in one frame, and the order of
    // -10 puts "hidden" ahead of "early" at once.
    EXPECT_EQ(calls, (std::vector<std::string>{"hidden-first.first", "hidden.frame", "early.frame",
                                               "late.frame"}));

    // The destroyed object still has its steps in the frame that destroys it at its end.
    calls.clear();
    Objects::Destroy(hidden);
    off.SetEnabled(true);
    // Two frames: "hidden" still steps in the first, at whose end it is destroyed, and is missing
    // from the second. "off", enabled again with order 0, falls between -5 and 5 in both.
    Frame(2);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"hidden.frame", "early.frame", "off.frame", "late.frame",
                                        "early.frame", "off.frame", "late.frame"}));
}

// Game-time waits of several lengths, begun in different frames and phases, each end in the
// first frame whose game time reaches their end, and stopping waiting routines leaves the
// other kinds of wait working.
TEST_F(EngineTest, EachGameTimeWaitEndsInTheFirstFrameThatReachesIt) {
    Recorder& r = Make("a");
    struct Wait {
        float seconds;
        int startFrame;
        // Game time at which the wait is due, filled in when it starts.
        double end = 0.0;
        // Number of the first frame that reached the end; -1 means not reached yet.
        int64_t expected = -1;
    };
    // The second wait is shorter than the first though begun after it, so waits must not simply
    // end in the order they began. The wait of 0 s must still end in the following frame and not
    // inside its start.
    std::vector<Wait> waits{{0.2f, 0}, {0.05f, 0}, {0.5f, 2}, {0.1f, 3}, {0.0f, 5}, {0.3f, 5}};
    std::vector<RoutineHandle> doomed;
    // Sixty frames are one second, enough for the longest wait, which begins in frame 2 and lasts
    // half a second.
    for (int frame = 0; frame < 60; ++frame) {
        for (Wait& w : waits) {
            if (w.startFrame == frame) {
                w.end = Time::GameTime() + double(w.seconds);
                (void)r.StartRoutine(r.Seconds(w.seconds));
            }
        }
        // One routine of each kind of wait is stopped, so a removal that disturbed the others'
        // bookkeeping would show in the waits still running.
        if (frame == 4) {
            // Waits that are stopped before they end.
            doomed.push_back(r.StartRoutine(r.Seconds(0.01f)));
            doomed.push_back(r.StartRoutine(r.After(EndOfFrame{}, "stopped-end")));
            doomed.push_back(r.StartRoutine(r.NextFrames(3)));
            for (RoutineHandle& h : doomed) {
                h.Stop();
            }
        }
        if (frame == 8) {
            (void)r.StartRoutine(
                r.After(EndOfFrame{}, "end@" + std::to_string(Time::FrameCount() + 1)));
        }
        Frame();
        for (Wait& w : waits) {
            // Until a wait has begun its end is still 0, which any game time reaches; the check on
            // the start frame keeps it from being marked too early. The check for a negative value
            // keeps the first frame and ignores later ones.
            if (w.expected < 0 && w.startFrame <= frame && Time::GameTime() >= w.end) {
                w.expected = Time::FrameCount();
            }
        }
    }
    for (const Wait& w : waits) {
        ASSERT_GT(w.expected, 0);
        EXPECT_LT(IndexOf("a.waited@" + std::to_string(w.expected)), calls.size())
            << w.seconds << " s from frame " << w.startFrame;
    }
    // The search above could be satisfied by one entry for two waits ending in the same frame. The
    // count makes sure that each wait ended once and that the stopped one of 0.01 s did not end at
    // all.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& c) { return c.starts_with("a.waited@"); }),
              long(waits.size()));
    EXPECT_EQ(IndexOf("a.stopped-end"), calls.size());
    // The stopped NextFrames routine logged "routine0" when it started, so the entry after that is
    // the one that must be missing.
    EXPECT_EQ(IndexOf("a.routine1"), calls.size());
    // Begun before frame 9, it ends at that frame's end.
    EXPECT_LT(IndexOf("a.end@9"), calls.size());
}
