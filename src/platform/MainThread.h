#pragma once
#include <functional>

// Hands work to the engine's main thread: a posted event runs at the start of the next frame
// (phase 2 of the frame order), before that frame's input is read. Safe from any thread.
namespace MainThread {
void Post(std::function<void()> event);
} // namespace MainThread
