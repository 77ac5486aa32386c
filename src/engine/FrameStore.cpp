/*
 * Refills an empty size class by carving a new chunk into free blocks; chunks return to the heap
 * only in the destructor.
 */
#include "engine/FrameStore.h"

FrameStore::~FrameStore() {
    for (void* chunk : chunks) {
        ::operator delete(chunk);
    }
}

void FrameStore::Grow(std::size_t sizeClass) {
    const std::size_t blockSize = sizeClass * kGrain;
    // Class 2 has 128-byte blocks, so its chunk is 2048 bytes.
    auto* chunk = static_cast<char*>(::operator new(blockSize* kBlocksPerChunk));
    chunks.push_back(chunk);
    for (std::size_t i = 0; i < kBlocksPerChunk; ++i) {
        auto* block = reinterpret_cast<FreeBlock*>(chunk + i * blockSize);
        // The link lives inside the free block itself.
        block->next = freeLists[sizeClass];
        freeLists[sizeClass] = block;
    }
}
