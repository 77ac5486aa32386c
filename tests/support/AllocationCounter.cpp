/*
 * Replaces the global operator new and delete by versions on malloc and free that count
 * allocations in one atomic. With __SANITIZE_ADDRESS__ defined none of them is compiled and the
 * count stays 0.
 */
#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<int64_t> allocations{0};
} // namespace

#if !defined(__SANITIZE_ADDRESS__)
// GCC pairs an inlined delete with the builtin new and warns about free(); both sides here use
// malloc and free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    // Relaxed order is enough, as no other data is read on the strength of this number.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be taken for a failure, so size 0 asks for one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    // The array form counts through the scalar one, so it must not add to the count itself.
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

bool AllocationCounter::Counting() {
    return true;
}
#else
bool AllocationCounter::Counting() {
    return false;
}
#endif

int64_t AllocationCounter::Count() {
    return allocations.load(std::memory_order_relaxed);
}
