#pragma once
// The engine's routine states, kept in slots that are used again: starting a routine takes a
// free slot instead of making a shared block, and a handle finds its state again by slot and
// use number, so that no pointer counts move on a start.
#include "engine/RoutineState.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class RoutinePool {
public:
    RoutineState& Take();
    // Empties the state (its tokens are let go now) and frees its slot for a later start.
    void Give(RoutineState& state);
    // The state that took `slot` in its use `use`, or null once the slot is free or used again.
    RoutineState* Find(uint32_t slot, uint64_t use);

private:
    // Slots come a block at a time, more than a run keeps going at once, so that a start past
    // the warm-up's busiest moment takes no memory. A state keeps its address: frames point at
    // it.
    static constexpr size_t kBlock = 32;
    std::vector<std::unique_ptr<RoutineState[]>> blocks;
    // Free states by address: a start takes one without working out where its slot lies.
    std::vector<RoutineState*> freeStates;

    void Grow();
};
