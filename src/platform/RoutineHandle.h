#pragma once
#include <cstdint>

struct RoutineState;

// A started routine, as the caller sees it: it can ask whether it still runs, or stop it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(const RoutineState& s);
    bool Running() const;
    void Stop();

private:
    RoutineState* Current() const;
    // The state's pool slot and its use: once the routine is swept the slot answers no more.
    uint32_t slot = 0;
    uint64_t use = 0;
};
