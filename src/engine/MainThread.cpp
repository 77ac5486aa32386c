/*
 * Post queues events under a lock, and RunPosted swaps the batch out and runs it in posting order.
 */
#include "platform/MainThread.h"

#include "engine/EngineImpl.h"

#include <mutex>

namespace MainThread {
void Post(std::function<void()> event) {
    EngineCore::Impl& s = EngineCore::Get().Internals();
    const std::lock_guard lock(s.postedMutex);
    s.posted.push_back(std::move(event));
    s.anyPosted.store(true, std::memory_order_release);
}
} // namespace MainThread

// Events posted while these run wait for the next frame.
void EngineCore::Impl::RunPosted() {
    if (!anyPosted.load(std::memory_order_acquire)) {
        return;
    }
    {
        const std::lock_guard lock(postedMutex);
        // Swapped out so that events run without the lock; one that calls Post would otherwise
        // deadlock.
        running.swap(posted);
        // Lowered under the lock, so that it cannot wipe out the flag of a later Post.
        anyPosted.store(false, std::memory_order_relaxed);
    }
    for (auto& event : running) {
        event();
    }
    running.clear();
}
