#include "platform/Routine.h"

#include "engine/EngineCore.h"
#include "engine/EngineImpl.h"
#include "engine/RoutineState.h"

#include <exception>

void Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        p.state->leaf = p.continuation;
        return;
    }
    p.state->done = true;
}

void Routine::promise_type::unhandled_exception() {
    std::terminate();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) {
            handle.destroy();
        }
        handle = other.handle;
        other.handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle) {
        handle.destroy();
    }
}

Routine::Handle Routine::Release() {
    Handle h = handle;
    handle = {};
    return h;
}

bool Routine::await_suspend(Handle parent) noexcept {
    RoutineState* state = parent.promise().state;
    handle.promise().state = state;
    handle.promise().continuation = parent;
    state->leaf = handle;
    handle.resume();
    return !handle.done();
}

namespace {
void BeginWait(Routine::Handle h, RoutineState::Wait wait, double wakeTime) {
    RoutineState* state = h.promise().state;
    EngineCore::Impl& impl = EngineCore::Get().Internals();
    state->leaf = h;
    state->wait = wait;
    state->wakeTime = wakeTime;
    state->stamp = impl.stamp;
}
} // namespace

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    BeginWait(h, RoutineState::Wait::NextFrame, 0.0);
}

void EndOfFrame::await_suspend(Routine::Handle h) const noexcept {
    BeginWait(h, RoutineState::Wait::EndOfFrame, 0.0);
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    BeginWait(h, RoutineState::Wait::Seconds, EngineCore::Get().Internals().gameTime + seconds);
}

bool RoutineHandle::Running() const {
    auto s = state.lock();
    return s && !s->done && !s->stopped;
}

void RoutineHandle::Stop() {
    if (auto s = state.lock()) {
        EngineCore::Get().Internals().StopRoutine(*s);
    }
}
