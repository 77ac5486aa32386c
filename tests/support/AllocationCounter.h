#pragma once
// Counts every C++ heap allocation of the binary it is linked into (the global operator new is
// replaced by a counting one). The sanitizer build keeps its own allocator and counts nothing.
#include <cstdint>

namespace AllocationCounter {
// False in the sanitizer build, where the count stays at zero.
bool Counting();
int64_t Count();
} // namespace AllocationCounter
