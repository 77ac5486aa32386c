#pragma once
#include <cstdint>
#include <utility>

// The running engine core's number: each core made (at start-up and at every reset) gets the
// next one, unless it goes on from an earlier core.
int64_t CoreGeneration();
// The running core goes on from the core numbered `generation` (the game again after a replay
// watched in a core in between): it takes that number, and the CoreLocal values with it.
void ContinueCore(int64_t generation);

// Game state that outlives scene loads and screen resets but not the engine core: a new core
// starts it again from its first value, as a start of the application would. The values of the
// core before are kept aside, for a core that goes on from it.
template <class T> class CoreLocal {
public:
    explicit CoreLocal(T first) : first(first), current{0, first}, earlier{0, first} {}
    T& operator*() {
        if (const int64_t now = CoreGeneration(); now != current.generation) {
            std::swap(current, earlier);
            if (current.generation != now) {
                current = {now, first};
            }
        }
        return current.value;
    }

private:
    struct Slot {
        int64_t generation = 0;
        T value;
    };
    T first;
    Slot current;
    Slot earlier;
};
