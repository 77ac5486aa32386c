#pragma once
#include <memory>
#include <utility>

struct RoutineState;

// A started routine, as the caller sees it: it can ask whether it still runs, or stop it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state(std::move(s)) {}
    bool Running() const;
    void Stop();

private:
    std::weak_ptr<RoutineState> state;
};
