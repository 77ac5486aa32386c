// Routine scheduling: start, resume, stop and sweep.
#include "engine/EngineImpl.h"

#include "platform/Log.h"

#include <algorithm>
#include <limits>

void EngineCore::Impl::StartRoutine(RoutineState& state) {
    routines.push_back(&state);
    ++routinesStarted;
    Resume(state);
}

void EngineCore::Impl::Resume(RoutineState& state) {
    EndWait(state);
    state.running = true;
    // A routine that ends returns here; the routine that awaited it goes on from this loop.
    for (;;) {
        std::coroutine_handle<> current = state.leaf;
        current.resume();
        if (state.done || state.stopped || !current.done()) {
            break;
        }
    }
    state.running = false;
    if (state.done || state.stopped) {
        // It may have begun a wait in the step that stopped it.
        EndWait(state);
        state.root.destroy();
        state.root = {};
        state.done = true;
        routinesFinished = true;
    }
}

void EngineCore::Impl::StopRoutine(RoutineState& state) {
    if (state.done || state.stopped) {
        return;
    }
    state.stopped = true;
    routinesFinished = true;
    EndWait(state);
    // A routine that stops itself is destroyed once its current step returns.
    if (!state.running) {
        state.root.destroy();
        state.root = {};
        state.done = true;
    }
}

void EngineCore::Impl::StopRoutinesOf(const SceneObject& object) {
    for (auto& r : routines) {
        if (r->hostObject == &object) {
            StopRoutine(*r);
        }
    }
}

bool EngineCore::Impl::StillValid(RoutineState& state) {
    if (state.hostLife.expired()) {
        StopRoutine(state);
        return false;
    }
    for (int i = 0; i < state.watchCount; ++i) {
        if (state.watches[size_t(i)].expired()) {
#if !defined(NDEBUG)
            Log::Write("routine ended: an object it animates was destroyed (host '" +
                       state.hostObject->name + "')");
#endif
            StopRoutine(state);
            return false;
        }
    }
    return true;
}

void EngineCore::Impl::ResumeWaiting(RoutineState::Wait wait, int64_t before) {
    const bool seconds = wait == RoutineState::Wait::Seconds;
    if (waiting[size_t(wait)] == 0 || (seconds && gameTime < earliestWake)) {
        return;
    }
    // Made again from the waits that go on; those begun while walking lower it themselves.
    if (seconds) {
        earliestWake = std::numeric_limits<double>::infinity();
    }
    // Routines started while walking are appended; they wait for a later phase anyway.
    const size_t count = routines.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineState& r = *routines[i];
        if (r.done || r.stopped || r.wait != wait) {
            continue;
        }
        if (r.stamp >= before || (seconds && gameTime < r.wakeTime)) {
            if (seconds) {
                EarlierWake(earliestWake, r.wakeTime);
            }
            continue;
        }
        if (StillValid(r)) {
            Resume(r);
        }
    }
}

void EngineCore::Impl::SweepRoutines() {
    if (!routinesFinished) {
        return;
    }
    routines.erase(std::remove_if(routines.begin(), routines.end(),
                                  [this](RoutineState* r) {
                                      const bool done = r->done;
                                      if (done) {
                                          routinePool.Give(*r);
                                      }
                                      return done;
                                  }),
                   routines.end());
    routinesFinished = false;
}
