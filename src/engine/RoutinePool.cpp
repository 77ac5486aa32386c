#include "engine/RoutinePool.h"

namespace {
// Numbered across every engine a process makes: a handle kept past its engine never matches a
// slot of the next one.
uint64_t lastUse = 0;
} // namespace

RoutineState& RoutinePool::Take() {
    if (freeStates.empty()) {
        Grow();
    }
    RoutineState* state = freeStates.back();
    freeStates.pop_back();
    state->use = ++lastUse;
    return *state;
}

void RoutinePool::Give(RoutineState& state) {
    state.Clear();
    // Never past its capacity: every state of the pool fits.
    freeStates.push_back(&state);
}

RoutineState* RoutinePool::Find(uint32_t slot, uint64_t use) {
    if (use == 0 || slot >= blocks.size() * kBlock) {
        return nullptr;
    }
    RoutineState& state = blocks[slot / kBlock][slot % kBlock];
    return state.use == use ? &state : nullptr;
}

void RoutinePool::Grow() {
    const size_t first = blocks.size() * kBlock;
    blocks.push_back(std::make_unique<RoutineState[]>(kBlock));
    freeStates.reserve(first + kBlock);
    // Taken from the back: the lowest slot goes first.
    for (size_t i = kBlock; i-- > 0;) {
        RoutineState& state = blocks.back()[i];
        state.slot = uint32_t(first + i);
        freeStates.push_back(&state);
    }
}
