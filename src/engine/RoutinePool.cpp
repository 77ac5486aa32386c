#include "engine/RoutinePool.h"

namespace {
// Numbered across every engine a process makes: a handle kept past its engine never matches a
// slot of the next one.
uint64_t lastUse = 0;
} // namespace

RoutineState& RoutinePool::Take() {
    RoutineState* state = nullptr;
    if (freeStates.empty()) {
        state = &slots.emplace_back();
        state->slot = uint32_t(slots.size() - 1);
    } else {
        state = freeStates.back();
        freeStates.pop_back();
    }
    state->use = ++lastUse;
    return *state;
}

void RoutinePool::Give(RoutineState& state) {
    state.Clear();
    freeStates.push_back(&state);
}

RoutineState* RoutinePool::Find(uint32_t slot, uint64_t use) {
    if (use == 0 || slot >= slots.size() || slots[slot].use != use) {
        return nullptr;
    }
    return &slots[slot];
}
