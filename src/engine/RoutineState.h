#pragma once
// Scheduler entry of one started routine: the root coroutine frame it owns, the innermost
// frame to resume, and what it waits for.
#include "platform/Engine.h"
#include "platform/Routine.h"

#include <array>
#include <coroutine>
#include <cstdint>
#include <memory>

struct RoutineState {
    enum class Wait { None, NextFrame, EndOfFrame, Seconds };

    Routine::Handle root;
    std::coroutine_handle<> leaf;
    SceneObject* hostObject = nullptr;
    // The host behaviour's life token: a routine is resumed only while it holds.
    std::weak_ptr<void> hostLife;
    // Objects the routine animates without living on them (see Watch), and the components whose
    // member routines it awaits.
    std::array<std::weak_ptr<void>, 4> watches;
    int watchCount = 0;
    Wait wait = Wait::None;
    double wakeTime = 0.0;
    // Phase stamp when the wait began: a wait never ends in the phase that started it.
    int64_t stamp = 0;
    bool done = false;
    bool stopped = false;
    bool running = false;
    // Its slot in the engine's pool and which use of that slot this is (0: free).
    uint32_t slot = 0;
    uint64_t use = 0;

    // Watches `life` unless the host's life or a watch already held bounds the routine by it.
    void Tie(const std::weak_ptr<void>& life);
    // The same for a token made for the call: taken over, not copied again.
    void Tie(std::weak_ptr<void>&& life);
    // Back to a free slot's state: the tokens let go, the slot kept, no use.
    void Clear();

private:
    bool Bounded(const std::weak_ptr<void>& life) const;
    std::weak_ptr<void>& NextWatch();
};
