#include "platform/RoutineHandle.h"

#include "engine/EngineImpl.h"
#include "engine/RoutineState.h"

bool RoutineHandle::Running() const {
    auto s = state.lock();
    return s && !s->done && !s->stopped;
}

void RoutineHandle::Stop() {
    if (auto s = state.lock()) {
        EngineCore::Get().Internals().StopRoutine(*s);
    }
}
