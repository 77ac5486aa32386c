/*
 * Runs nested coroutines as one routine: a RoutineState keeps the innermost frame as leaf, and an
 * awaited Routine remembers its parent as continuation. Awaiting a child moves leaf down and
 * resumes the child at once; its final suspend moves leaf back to the parent, or marks the state
 * done when there is none. Waits record the leaf and pass the state to Core().BeginWait. Watches
 * that a child added are dropped when it hands back to its parent.
 */
#include "platform/Routine.h"

#include "engine/EngineCore.h"
#include "engine/EngineImpl.h"
#include "engine/FrameStore.h"
#include "engine/RoutineState.h"
#include "engine/Thrown.h"
#include "platform/Assert.h"
#include "platform/Log.h"

#include <exception>
#include <string>
#include <utility>

namespace {
// Compares ownership, not pointers, so it still tells two lives apart after both have expired,
// when lock() would give null for each.
bool SameLife(const std::weak_ptr<void>& a, const std::weak_ptr<void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}
} // namespace

bool RoutineState::Bounded(const std::weak_ptr<void>& life) const {
    if (SameLife(life, hostLife)) {
        return true;
    }
    for (int i = 0; i < watchCount; ++i) {
        if (SameLife(life, watches[size_t(i)])) {
            return true;
        }
    }
    return false;
}

std::weak_ptr<void>& RoutineState::NextWatch() {
    HUEROLL_ASSERT(size_t(watchCount) < watches.size(), "too many routine watches");
    return watches[size_t(watchCount++)];
}

void RoutineState::Tie(const std::weak_ptr<void>& life) {
    // A life that already bounds the routine takes no slot, so watching one object repeatedly does
    // not fill the fixed array.
    if (!Bounded(life)) {
        NextWatch() = life;
    }
}

void RoutineState::Tie(std::weak_ptr<void>&& life) {
    if (!Bounded(life)) {
        NextWatch() = std::move(life);
    }
}

void RoutineState::Clear() {
    root = {};
    leaf = {};
    hostObject = nullptr;
    hostLife.reset();
    // Watches past the count are empty already.
    for (int i = 0; i < watchCount; ++i) {
        watches[size_t(i)].reset();
    }
    watchCount = 0;
    wait = Wait::None;
    wakeTime = 0.0;
    stamp = 0;
    done = false;
    stopped = false;
    running = false;
    use = 0;
}

void Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    // A routine stopped from inside (it threw) hands nothing back to the one awaiting it.
    if (p.continuation && !p.state->stopped) {
        // The watches this routine took end with it.
        for (int i = p.watchMark; i < p.state->watchCount; ++i) {
            p.state->watches[size_t(i)].reset();
        }
        p.state->watchCount = p.watchMark;
        // The parent is not resumed here: this await_suspend returns void, so control goes back to
        // whoever resumed the child.
        p.state->leaf = p.continuation;
        return;
    }
    p.state->done = true;
}

void Routine::promise_type::unhandled_exception() {
    const std::string owner = ownerClass ? ownerClass : "";
    const std::string routine = !name        ? "a " + owner + " routine"
                                : ownerClass ? owner + "::" + name
                                             : std::string(name);
    Log::Write("routine threw: " + routine + " on '" + state->hostObject->name +
               "': " + ThrownText() + "; it ends");
    EngineCore::Get().Internals().StopRoutine(*state);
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

// The caller takes over destroying the frame; the destructor then finds an empty handle and does
// nothing.
Routine::Handle Routine::Release() {
    Handle h = handle;
    handle = {};
    return h;
}

bool Routine::await_suspend(Handle parent) noexcept {
    RoutineState* state = parent.promise().state;
    handle.promise().state = state;
    handle.promise().continuation = parent;
    // Marked before the child's owner is tied, so that tie ends with the child too: with 2 watches
    // on entry the mark is 2, and indices from 2 up are cleared.
    handle.promise().watchMark = state->watchCount;
    if (!handle.promise().ownerLife.expired()) {
        state->Tie(handle.promise().ownerLife);
    }
    // Set before the resume, as the child may await further and move leaf deeper during that call.
    state->leaf = handle;
    handle.resume();
    // Suspended, or ended in its first step: by a throw that stopped the routine, the caller
    // must not go on either.
    return !handle.done() || state->stopped;
}

namespace {
void BeginWait(Routine::Handle h, RoutineState::Wait wait, double wakeTime) {
    RoutineState* state = h.promise().state;
    state->leaf = h;
    Core().BeginWait(*state, wait, wakeTime);
}
} // namespace

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    BeginWait(h, RoutineState::Wait::NextFrame, 0.0);
}

void EndOfFrame::await_suspend(Routine::Handle h) const noexcept {
    BeginWait(h, RoutineState::Wait::EndOfFrame, 0.0);
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    // The wake time is fixed as the wait begins: 2 seconds awaited at game time 10 give 12.
    BeginWait(h, RoutineState::Wait::Seconds, Core().gameTime + seconds);
}

bool Watch::await_suspend(Routine::Handle h) const noexcept {
    h.promise().state->Tie(target.LifeToken());
    // False means no suspension: the routine gains the bound and carries on in the same step.
    return false;
}
