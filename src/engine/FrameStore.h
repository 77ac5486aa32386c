#pragma once
// Recycled memory for coroutine frames. Blocks come in a few size classes;
// a freed block goes back on its class's free list and the next start of that size takes it, so
// that once a run has used its routines, starting them again allocates nothing. Larger requests
// go to the heap. In the sanitizer build every request goes to the heap, so that a use after
// free is still caught.
#include <cstddef>
#include <new>
#include <vector>

class FrameStore {
public:
    // Never torn down: a routine that was made but never started may outlive the engine.
    static FrameStore& Shared() {
        static FrameStore* store = new FrameStore();
        return *store;
    }

    // Inline: every routine start and end takes one.
    void* Take(std::size_t size);
    void Give(void* block, std::size_t size) noexcept;
    // Blocks handed out and not yet given back.
    std::size_t InUse() const { return inUse; }

    FrameStore() = default;
    FrameStore(const FrameStore&) = delete;
    FrameStore& operator=(const FrameStore&) = delete;
    ~FrameStore();

private:
    static constexpr std::size_t kGrain = 64;
    static constexpr std::size_t kClasses = 32;
    // Blocks of one class carved from one chunk at a time.
    static constexpr std::size_t kBlocksPerChunk = 16;

    struct FreeBlock {
        FreeBlock* next;
    };
    FreeBlock* freeLists[kClasses] = {};
    std::vector<void*> chunks;
    std::size_t inUse = 0;

    void Grow(std::size_t sizeClass);
    static constexpr std::size_t ClassOf(std::size_t size) {
        return size == 0 ? 1 : (size + kGrain - 1) / kGrain;
    }
};

#if defined(__SANITIZE_ADDRESS__)
inline void* FrameStore::Take(std::size_t size) {
    ++inUse;
    return ::operator new(size);
}

inline void FrameStore::Give(void* block, std::size_t) noexcept {
    --inUse;
    ::operator delete(block);
}
#else
inline void* FrameStore::Take(std::size_t size) {
    const std::size_t sizeClass = ClassOf(size);
    if (sizeClass >= kClasses) {
        return ::operator new(size);
    }
    if (!freeLists[sizeClass]) {
        Grow(sizeClass);
    }
    FreeBlock* block = freeLists[sizeClass];
    freeLists[sizeClass] = block->next;
    ++inUse;
    return block;
}

inline void FrameStore::Give(void* block, std::size_t size) noexcept {
    const std::size_t sizeClass = ClassOf(size);
    if (sizeClass >= kClasses) {
        ::operator delete(block);
        return;
    }
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = freeLists[sizeClass];
    freeLists[sizeClass] = freed;
    --inUse;
}
#endif
