#include "platform/Assert.h"

#include "platform/Log.h"

#include <cstdlib>
#include <string>

void AssertFailed(const char* what, const char* file, int line) {
    Log::Write(std::string("assertion failed: ") + what + " (" + file + ":" + std::to_string(line) +
               ")");
    std::abort();
}
