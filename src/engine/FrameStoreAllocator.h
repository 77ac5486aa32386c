#pragma once
#include "engine/FrameStore.h"

#include <cstddef>

// Allocator over the shared frame store, for the routine state's shared block.
template <class T> struct FrameStoreAllocator {
    using value_type = T;
    FrameStoreAllocator() = default;
    template <class U> FrameStoreAllocator(const FrameStoreAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(FrameStore::Shared().Take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { FrameStore::Shared().Give(p, n * sizeof(T)); }
    template <class U> bool operator==(const FrameStoreAllocator<U>&) const noexcept {
        return true;
    }
};
