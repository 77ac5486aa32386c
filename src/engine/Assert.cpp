#include "platform/Assert.h"

#include <cstdio>
#include <cstdlib>

// Straight to standard error, past any log sink: the process ends here.
void AssertFailed(const char* what, const char* file, int line) {
    std::fprintf(stderr, "assertion failed: %s (%s:%d)\n", what, file, line);
    std::abort();
}
