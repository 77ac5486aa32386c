#include "engine/FrameStore.h"

#include <new>

FrameStore& FrameStore::Shared() {
    // Never torn down: a routine that was made but never started may outlive the engine.
    static FrameStore* store = new FrameStore();
    return *store;
}

FrameStore::~FrameStore() {
    for (void* chunk : chunks) {
        ::operator delete(chunk);
    }
}

#if defined(__SANITIZE_ADDRESS__)
void* FrameStore::Take(std::size_t size) {
    ++inUse;
    return ::operator new(size);
}

void FrameStore::Give(void* block, std::size_t) noexcept {
    --inUse;
    ::operator delete(block);
}
#else
namespace {
constexpr std::size_t ClassOf(std::size_t size, std::size_t grain) {
    return size == 0 ? 1 : (size + grain - 1) / grain;
}
} // namespace

void* FrameStore::Take(std::size_t size) {
    const std::size_t sizeClass = ClassOf(size, kGrain);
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

void FrameStore::Give(void* block, std::size_t size) noexcept {
    const std::size_t sizeClass = ClassOf(size, kGrain);
    if (sizeClass >= kClasses) {
        ::operator delete(block);
        return;
    }
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = freeLists[sizeClass];
    freeLists[sizeClass] = freed;
    --inUse;
}

void FrameStore::Grow(std::size_t sizeClass) {
    const std::size_t blockSize = sizeClass * kGrain;
    auto* chunk = static_cast<char*>(::operator new(blockSize* kBlocksPerChunk));
    chunks.push_back(chunk);
    for (std::size_t i = 0; i < kBlocksPerChunk; ++i) {
        auto* block = reinterpret_cast<FreeBlock*>(chunk + i * blockSize);
        block->next = freeLists[sizeClass];
        freeLists[sizeClass] = block;
    }
}
#endif
