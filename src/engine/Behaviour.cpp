/*
 * Carries out what a behaviour asks of the engine: switching itself on and off, running routines,
 * and calling operations by name, now or later. Routines and delayed calls are entered in the
 * core, which runs them from its frame loop. CallLater stores only a name, which CallByName looks
 * up when the call falls due.
 */
#include "engine/EngineImpl.h"
#include "platform/Log.h"

#include <string>

void Behaviour::SetEnabled(bool value) {
    if (enabled == value) {
        return;
    }
    enabled = value;
    // Only the flag changes here; no step runs before creation or under an inactive object.
    if (!created || !Owner().ActiveInHierarchy()) {
        return;
    }
    if (value && !enabledCalled) {
        // Set before the call, so an OnEnable that disables the behaviour still gets its
        // OnDisable.
        enabledCalled = true;
        OnEnable();
    } else if (!value && enabledCalled) {
        enabledCalled = false;
        OnDisable();
    }
}

bool Behaviour::IsActiveAndEnabled() const {
    return enabled && created && Owner().ActiveInHierarchy();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!routine.Valid()) {
        return {};
    }
    if (!Owner().ActiveInHierarchy()) {
        Log::Write(std::string("routine refused: ") + ClassName() + " on inactive object '" +
                   Owner().name + "'");
        return {};
    }
    if (EngineAccess::Destroying(Owner())) {
        Log::Write(std::string("routine refused: ") + ClassName() + " on object being destroyed '" +
                   Owner().name + "'");
        return {};
    }
    auto& impl = EngineCore::Get().Internals();
    RoutineState& state = impl.routinePool.Take();
    state.root = routine.Release();
    state.root.promise().state = &state;
    state.leaf = state.root;
    state.hostObject = &Owner();
    state.hostLife = LifeToken();
    // A member routine of another component runs on that one too.
    if (!state.root.promise().ownerLife.expired()) {
        state.Tie(state.root.promise().ownerLife);
    }
    const RoutineHandle handle(state);
    impl.StartRoutine(state);
    return handle;
}

void Behaviour::StopAllRoutines() {
    EngineCore::Get().Internals().StopRoutinesOf(Owner());
}

void Behaviour::CallLater(std::string_view operation, float seconds) {
    auto& impl = EngineCore::Get().Internals();
    // The stamp holds even a zero-second call back to a later frame, and the Ref lets a target
    // destroyed meanwhile be skipped. At game time 10, 0.5 seconds gives a due time of 10.5.
    impl.delayed.push_back({Ref<Behaviour>(this), std::string(operation),
                            impl.gameTime + double(seconds), impl.stamp});
}

bool Behaviour::CallByName(std::string_view operation) {
    for (const NamedOperation& op : Operations()) {
        if (operation == op.name) {
            op.call(*this);
            return true;
        }
    }
    Log::Write(std::string(ClassName()) + " has no operation '" + std::string(operation) + "'");
    return false;
}

bool Behaviour::CallByName(std::string_view operation, const std::string& text) {
    for (const TextOperation& op : TextOperations()) {
        if (operation == op.name) {
            op.call(*this, text);
            return true;
        }
    }
    Log::Write(std::string(ClassName()) + " has no text operation '" + std::string(operation) +
               "'");
    return false;
}
