#pragma once
// A precondition that, broken, would read through a missing or freed object: it fails loudly,
// naming itself and the place, in every build.
#define HUEROLL_ASSERT(condition, what)                                                            \
    ((condition) ? void(0) : ::AssertFailed(what, __FILE__, __LINE__))

[[noreturn]] void AssertFailed(const char* what, const char* file, int line);
