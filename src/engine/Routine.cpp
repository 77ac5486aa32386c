#include "platform/Routine.h"

#include "engine/EngineCore.h"
#include "engine/EngineImpl.h"
#include "engine/FrameStore.h"
#include "engine/RoutineState.h"
#include "platform/Assert.h"

#include <exception>

void Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        // The watches this routine took end with it.
        for (int i = p.watchMark; i < p.state->watchCount; ++i) {
            p.state->watches[size_t(i)].reset();
        }
        p.state->watchCount = p.watchMark;
        p.state->leaf = p.continuation;
        return;
    }
    p.state->done = true;
}

void Routine::promise_type::unhandled_exception() {
    std::terminate();
}

void* Routine::promise_type::operator new(std::size_t size) {
    return FrameStore::Shared().Take(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    FrameStore::Shared().Give(frame, size);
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
    handle.promise().watchMark = state->watchCount;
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

bool Watch::await_suspend(Routine::Handle h) const noexcept {
    RoutineState& state = *h.promise().state;
    HUEROLL_ASSERT(size_t(state.watchCount) < state.watches.size(), "too many routine watches");
    state.watches[size_t(state.watchCount++)] = target.LifeToken();
    return false;
}
