// The recycled frame store behind routines: a freed block serves the next request of its size
// class, requests of other classes get blocks of their own, and large ones go to the heap.
#include "engine/FrameStore.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

TEST(FrameStore, FreedBlocksServeTheNextRequestOfTheirClassAndNoOther) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer build sends every request to the heap";
#endif
    FrameStore store;
    void* a = store.Take(100);
    void* b = store.Take(100);
    EXPECT_NE(a, b);
    EXPECT_EQ(store.InUse(), 2u);
    store.Give(a, 100);
    // Same class (65..128 bytes): the block just freed comes back.
    EXPECT_EQ(store.Take(120), a);
    // Another class does not get it.
    void* small = store.Take(40);
    EXPECT_NE(small, a);
    EXPECT_NE(small, b);
    // Every block is aligned for any coroutine frame.
    for (void* p : {a, b, small}) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t), 0u);
    }
    store.Give(small, 40);
    store.Give(b, 100);
    store.Give(a, 120);
    EXPECT_EQ(store.InUse(), 0u);
}

TEST(FrameStore, ManyLiveBlocksAreDistinctAndLargeRequestsStillWork) {
    FrameStore store;
    std::vector<void*> blocks;
    for (int i = 0; i < 100; ++i) {
        blocks.push_back(store.Take(200));
        *static_cast<int*>(blocks.back()) = i;
    }
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(*static_cast<int*>(blocks[size_t(i)]), i);
    }
    void* large = store.Take(64 * 1024);
    static_cast<char*>(large)[64 * 1024 - 1] = 1;
    store.Give(large, 64 * 1024);
    for (void* p : blocks) {
        store.Give(p, 200);
    }
    EXPECT_EQ(store.InUse(), 0u);
}
