#pragma once
// The engine's private state, shared by the files that implement the platform interfaces.
#include "engine/EngineAccess.h"
#include "engine/EngineCore.h"
#include "engine/Generator.h"
#include "engine/MemoryPrefs.h"
#include "engine/RoutinePool.h"
#include "engine/RoutineState.h"
#include "platform/Engine.h"
#include "platform/Rendering.h"
#include "platform/Ui.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class AdService;
class AudioBackend;
class GamesService;
class NotificationService;
class PlacementAdService;
class RunTally;
class SavedPrefs;

struct EngineCore::Impl {
    explicit Impl(EngineCore& core);
    EngineCore& core;
    // Which core this is; unlike the generation, no later core takes it over.
    const int64_t serial;
    // See CoreGeneration.
    int64_t generation;

    // Time.
    float step = 0.0f;
    float unscaledStep = 0.0f;
    float scale = 1.0f;
    double gameTime = 0.0;
    int targetFrameRate = 60;
    std::chrono::steady_clock::time_point startTime = std::chrono::steady_clock::now();

    // Phase stamps: bumped at the start of a frame and at the end-of-frame phase.
    int64_t stamp = 1;
    int64_t frameStartStamp = 1;

    RoutinePool routinePool;
    // The started routines, in start order; done ones are swept back to the pool.
    std::vector<RoutineState*> routines;
    bool routinesFinished = false;
    int64_t routinesStarted = 0;
    // Routines waiting, by kind of wait, and a time no game-time wait ends before: a phase with
    // no routine to resume walks no list.
    std::array<int, 4> waiting{};
    double earliestWake = std::numeric_limits<double>::infinity();

    struct DelayedCall {
        Ref<Behaviour> target;
        std::string operation;
        double due = 0.0;
        int64_t stamp = 0;
    };
    std::vector<DelayedCall> delayed;
    std::vector<DelayedCall> dueCalls;

    struct SceneEntry {
        std::string name;
        Scenes::Builder build;
    };
    std::vector<SceneEntry> scenes;
    int activeScene = -1;
    int pendingLoad = -1;
    int buildingScene = -1;
    // Scene loads performed so far: what is drawn between steps is not blended across one.
    int64_t sceneLoads = 0;

    // Objects made inside a recipe or scene build, waiting for their creation steps.
    std::vector<SceneObject*> pending;
    int buildDepth = 0;

    // Behaviours with a per-frame step, and those with a first-frame or per-frame step whose
    // first frame has not come; in execution order once sorted at the start of a frame.
    // Behaviours with neither step are in no list: no frame pass has anything for them.
    std::vector<Behaviour*> frameStepped;
    std::vector<Behaviour*> firstFrameDue;
    bool behavioursDirty = false;
    int64_t objectSequence = 0;
    int64_t behaviourSequence = 0;

    // Events handed to the main thread, run at the start of the next frame.
    std::mutex postedMutex;
    std::vector<std::function<void()>> posted;
    // Set with the first event of a batch: most frames find none and take no lock.
    std::atomic<bool> anyPosted{false};
    std::vector<std::function<void()>> running;

    Ref<UiButton> pressedButton;
    SceneObject* hovered = nullptr;
    // Where the last pointer ray went; a still pointer needs no new ray.
    Vec2 rayPointer{-1.0f};
    bool rayCast = false;

    // Components by kind, kept as they are added and destroyed.
    std::vector<BoxCollider*> colliders;
    // In their objects' creation order (an object's own in the order added), as the renderer
    // and the input driver walk them.
    std::vector<MeshRenderer*> meshRenderers;
    std::vector<Canvas*> canvases;
    std::vector<InputField*> inputFields;
    std::vector<UiAnimation*> playingAnimations;
    // What a destroy pass takes besides what it was given: while a scene unloads, everything it
    // makes outside the objects that survive loads; while the core tears down, everything.
    enum class Unloading { None, Scene, All };
    Unloading unloading = Unloading::None;
    // Objects whose destruction was requested, and the trees they take with them.
    std::vector<SceneObject*> destroyQueue;
    std::vector<SceneObject*> doomed;
    std::vector<std::unique_ptr<SceneObject>> dying;
    // Children of the objects an activation change walks (steps may change the lists).
    std::vector<Transform*> childWalk;

    // State the platform's free functions keep, owned here so that a reset leaves none behind.
    Camera* mainCamera = nullptr;
    int nextVoice = 0;
    float masterVolume = 1.0f;
    Generator random;
    // The store until the driver installs one.
    MemoryPrefs fallbackPrefs;
    // What the driver installed in this core; a reset drops them with it, so that no later
    // core reaches a service its owner has freed. Null: the null service stands in.
    SavedPrefs* prefs = nullptr;
    AudioBackend* audio = nullptr;
    AdService* ads = nullptr;
    PlacementAdService* placementAds = nullptr;
    GamesService* games = nullptr;
    NotificationService* notifications = nullptr;
    RunTally* runTally = nullptr;

    void StartRoutine(RoutineState& state);
    void BeginWait(RoutineState& state, RoutineState::Wait wait, double wakeTime);
    void EndWait(RoutineState& state);
    void Resume(RoutineState& state);
    void StopRoutine(RoutineState& state);
    void StopRoutinesOf(const SceneObject& object);
    // False (and the routine stopped) when its host or an object it watches is gone.
    bool StillValid(RoutineState& state);
    void ResumeWaiting(RoutineState::Wait wait, int64_t before);
    void SweepRoutines();

    SceneObject& CreateObject(std::string name, Transform* parent);
    // A step of the objects going now made it where it would outlive what it belongs to.
    bool BornDoomed(const Transform* parent) const;
    void RunCreationSteps(std::vector<SceneObject*>& batch);
    void CreateAndEnable(Behaviour& b);
    // Brings the steps of `object` and its tree in line with their activity as it stands.
    void ActivationChanged(SceneObject& object);

    // Stops every routine and destroys every object while the core is still reachable.
    void Teardown();
    void PerformSceneLoad();
    void DestroyRequested();
    void DestroyObjects(const std::vector<SceneObject*>& gone, Unloading pass = Unloading::None);
    void RunDestroySteps(SceneObject& object);
    // Files a new behaviour in the lists of the frame steps it has.
    void ListSteps(Behaviour& b);
    void SortBehaviours();
    // Execution order, then creation order.
    static bool RunsBefore(Behaviour* a, Behaviour* b);
    // Runs `build` with creation steps held back, then those of everything it made.
    void BuildThenCreate(const std::function<void()>& build);

    void RunPosted();
    void RunDelayedCalls();
    void DispatchUi();
    void DispatchColliders();
    SceneObject* PointerHit(const Camera& camera) const;
    // Files a new component in the lists of its kinds.
    void ListByKind(Component& component);
    void Forget();
    void AdvanceAnimations();
};

// Lowers `bound` to `time`; a time that is not a number lowers it too, so that a wait whose end
// is not a number is still looked at in every frame, as each wait's own test would.
inline void EarlierWake(double& bound, double time) {
    if (!(time >= bound)) {
        bound = time;
    }
}

// Inline: every routine's step ends in one.
inline void EngineCore::Impl::BeginWait(RoutineState& state, RoutineState::Wait wait,
                                        double wakeTime) {
    EndWait(state);
    state.wait = wait;
    state.wakeTime = wakeTime;
    state.stamp = stamp;
    ++waiting[size_t(wait)];
    if (wait == RoutineState::Wait::Seconds) {
        EarlierWake(earliestWake, wakeTime);
    }
}

inline void EngineCore::Impl::EndWait(RoutineState& state) {
    if (state.wait != RoutineState::Wait::None) {
        --waiting[size_t(state.wait)];
        state.wait = RoutineState::Wait::None;
    }
}

// The running core's state, for the files behind the platform's free functions.
inline EngineCore::Impl& Core() {
    return EngineCore::Get().Internals();
}
