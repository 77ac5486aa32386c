#pragma once
// The engine's routine states, kept in slots that are used again: starting a routine takes a
// free slot instead of making a shared block, and a handle finds its state again by slot and
// use number, so that no pointer counts move on a start.
#include "engine/RoutineState.h"

#include <cstdint>
#include <deque>
#include <vector>

class RoutinePool {
public:
    RoutineState& Take();
    // Empties the state (its tokens are let go now) and frees its slot for a later start.
    void Give(RoutineState& state);
    // The state that took `slot` in its use `use`, or null once the slot is free or used again.
    RoutineState* Find(uint32_t slot, uint64_t use);

private:
    // Deque: a state keeps its address while the pool grows; frames point at it.
    std::deque<RoutineState> slots;
    // Free states by address: a start takes one without indexing the deque.
    std::vector<RoutineState*> freeStates;
};
