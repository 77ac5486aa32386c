#include "engine/EngineCore.h"

#include "engine/EngineImpl.h"
#include "engine/Thrown.h"
#include "platform/CoreLocal.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

#include <algorithm>
#include <random>

namespace {
std::unique_ptr<EngineCore>& Instance() {
    static std::unique_ptr<EngineCore> instance;
    return instance;
}

int64_t coresMade = 0;

// A step that threw leaves a line naming it; the frame goes on with the next behaviour. Called
// from the catch block.
[[gnu::cold]] void StepThrew(const Behaviour& b, const char* step) {
    Log::Write(std::string(step) + " threw: " + b.ClassName() + " on '" + b.Owner().name +
               "': " + ThrownText());
}
} // namespace

EngineCore::Impl::Impl(EngineCore& core) : core(core), serial(++coresMade), generation(serial) {
    random.Seed(std::random_device{}());
    // Room for the routines and UI animations a run keeps going at once, so that a new peak
    // late in a run does not grow the lists mid-frame.
    routines.reserve(256);
    playingAnimations.reserve(64);
}

EngineCore::EngineCore() : impl(std::make_unique<Impl>(*this)) {}

EngineCore::~EngineCore() {
    impl->Teardown();
    if (live == this) {
        live = nullptr;
    }
}

void EngineCore::Impl::Teardown() {
    // Routine frames may hold references into objects: stop them first.
    for (auto& r : routines) {
        if (!r->done && r->root) {
            r->root.destroy();
            r->root = {};
            r->done = true;
        }
        routinePool.Give(*r);
    }
    routines.clear();
    std::vector<SceneObject*> all;
    for (auto& o : core.objects) {
        all.push_back(o.get());
    }
    DestroyObjects(all, Unloading::All);
}

int64_t CoreGeneration() {
    return Core().generation;
}

void ContinueCore(int64_t generation) {
    Core().generation = generation;
}

EngineCore& EngineCore::Make() {
    auto& instance = Instance();
    if (!instance) {
        instance.reset(new EngineCore());
    }
    live = instance.get();
    return *instance;
}

void EngineCore::Reset() {
    if (Instance()) {
        // Destroy steps and component destructors still reach this core, not a new one.
        Instance()->impl->Teardown();
    }
    Instance().reset();
}

const std::vector<MeshRenderer*>& EngineCore::MeshRenderers() const {
    return impl->meshRenderers;
}

const std::vector<Canvas*>& EngineCore::Canvases() const {
    return impl->canvases;
}

const std::vector<InputField*>& EngineCore::InputFields() const {
    return impl->inputFields;
}

int64_t EngineCore::RoutinesStarted() const {
    return impl->routinesStarted;
}

void EngineCore::Boot() {
    if (!impl->scenes.empty()) {
        impl->pendingLoad = 0;
    }
}

int EngineCore::LiveRoutines() const {
    return int(std::count_if(impl->routines.begin(), impl->routines.end(),
                             [](const auto& r) { return !r->done && !r->stopped; }));
}

// One frame, in this order:
//  1. a scene load requested earlier: the old scene's objects go (their routines stop), the new
//     scene is built and its creation and enable steps run in execution order;
//  2. service events posted to the main thread since the last frame, then platform events
//     (input, window, lifecycle);
//  3. time: unscaled step clamped to 1/3 s, scaled step, game time;
//  4. first-frame steps, in execution order;
//  5. UI events (clicks, end of edit) and collider pointer events, then per-frame steps in
//     execution order, then creation order;
//  6. delayed calls that are due, routines waiting for the next frame, routines whose
//     game-time wait is over; widget animations advance;
//  7. render (skipped headless);
//  8. routines waiting for the end of the frame;
//  9. objects whose destruction was requested are destroyed;
// 10. the saved preferences commit the frame's writes.
void EngineCore::RunFrame(float unscaledStep, const FrameHooks& hooks) {
    Impl& s = *impl;
    ++frameCount;
    s.frameStartStamp = ++s.stamp;

    s.PerformSceneLoad();

    s.RunPosted();
    if (hooks.pollEvents) {
        hooks.pollEvents();
    }

    s.unscaledStep = std::clamp(unscaledStep, 0.0f, 1.0f / 3.0f);
    s.step = s.unscaledStep * s.scale;
    s.gameTime += s.step;

    // The passes walk the lists by index up to their length at the start of the frame: a step
    // may add behaviours, which only ever go at the end, and nothing leaves a list mid-frame.
    s.SortBehaviours();
    const size_t firstFrameCount = s.firstFrameDue.size();
    const size_t steppedCount = s.frameStepped.size();
    bool firstFramesRan = false;
    for (size_t i = 0; i < firstFrameCount; ++i) {
        Behaviour* b = s.firstFrameDue[i];
        if (EngineAccess::ActiveAndEnabled(*b)) {
            EngineAccess::FirstFrameDone(*b) = true;
            firstFramesRan = true;
            try {
                b->OnFirstFrame();
            } catch (...) {
                StepThrew(*b, "first-frame step");
            }
        }
    }
    if (firstFramesRan) {
        std::erase_if(s.firstFrameDue,
                      [](Behaviour* b) { return EngineAccess::FirstFrameDone(*b); });
    }

    s.DispatchUi();
    s.DispatchColliders();
    for (size_t i = 0; i < steppedCount; ++i) {
        Behaviour* b = s.frameStepped[i];
        if (EngineAccess::FirstFrameDone(*b) && EngineAccess::ActiveAndEnabled(*b)) {
            try {
                b->OnFrame();
            } catch (...) {
                StepThrew(*b, "per-frame step");
            }
        }
    }

    s.RunDelayedCalls();
    s.ResumeWaiting(RoutineState::Wait::NextFrame, s.frameStartStamp);
    s.ResumeWaiting(RoutineState::Wait::Seconds, s.frameStartStamp);
    s.AdvanceAnimations();

    if (hooks.render) {
        hooks.render();
    }

    const int64_t endStamp = ++s.stamp;
    s.ResumeWaiting(RoutineState::Wait::EndOfFrame, endStamp);
    s.SweepRoutines();

    s.DestroyRequested();

    Prefs().EndFrame();
}

void EngineCore::Impl::ListSteps(Behaviour& b) {
    const uint8_t steps = EngineAccess::Steps(b);
    if (steps & Behaviour::kFrameStep) {
        frameStepped.push_back(&b);
    }
    if (steps != 0) {
        firstFrameDue.push_back(&b);
        behavioursDirty = true;
    }
}

void EngineCore::Impl::SortBehaviours() {
    if (!behavioursDirty) {
        return;
    }
    std::stable_sort(frameStepped.begin(), frameStepped.end(), RunsBefore);
    std::stable_sort(firstFrameDue.begin(), firstFrameDue.end(), RunsBefore);
    behavioursDirty = false;
}

bool EngineCore::Impl::RunsBefore(Behaviour* a, Behaviour* b) {
    const int oa = a->ExecutionOrder();
    const int ob = b->ExecutionOrder();
    return oa != ob ? oa < ob : EngineAccess::Sequence(*a) < EngineAccess::Sequence(*b);
}

void EngineCore::Impl::RunDelayedCalls() {
    dueCalls.clear();
    auto isDue = [&](const DelayedCall& c) {
        return c.stamp < frameStartStamp && c.due <= gameTime;
    };
    for (auto& c : delayed) {
        if (isDue(c)) {
            // Swapped out: the emptied entry is dropped below.
            std::swap(dueCalls.emplace_back(), c);
        }
    }
    delayed.erase(std::remove_if(delayed.begin(), delayed.end(),
                                 [](const DelayedCall& c) { return !c.target.Get(); }),
                  delayed.end());
    for (auto& c : dueCalls) {
        if (Behaviour* b = c.target.Get()) {
            b->CallByName(c.operation);
        }
    }
    dueCalls.clear();
}
