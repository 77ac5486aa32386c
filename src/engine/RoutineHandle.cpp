/*
 * Names a routine by slot and use number and looks its state up in the engine's pool on each call,
 * so a handle finds null once its routine's slot has been given back.
 */
#include "platform/RoutineHandle.h"

#include "engine/EngineImpl.h"
#include "engine/RoutineState.h"

RoutineHandle::RoutineHandle(const RoutineState& s) : slot(s.slot), use(s.use) {}

RoutineState* RoutineHandle::Current() const {
    // Use 0 marks a handle to no routine; testing it first means such a handle does not ask for
    // the engine.
    return use == 0 ? nullptr : EngineCore::Get().Internals().routinePool.Find(slot, use);
}

bool RoutineHandle::Running() const {
    const RoutineState* s = Current();
    return s && !s->done && !s->stopped;
}

void RoutineHandle::Stop() {
    if (RoutineState* s = Current()) {
        EngineCore::Get().Internals().StopRoutine(*s);
    }
}
