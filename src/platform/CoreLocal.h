#pragma once
#include <cstdint>

// The running engine core's number: each core made (at start-up and at every reset) gets the
// next one.
int64_t CoreGeneration();

// Game state that outlives scene loads and screen resets but not the engine core: a new core
// starts it again from its first value, as a start of the application would.
template <class T> class CoreLocal {
public:
    explicit CoreLocal(T first) : first(first), value(first) {}
    T& operator*() {
        if (const int64_t now = CoreGeneration(); now != generation) {
            generation = now;
            value = first;
        }
        return value;
    }

private:
    T first;
    T value;
    int64_t generation = 0;
};
