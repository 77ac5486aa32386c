// Any bytes as an input script: a parse ends with actions that hold what the grammar allows,
// or with one printable line.
#include "session/InputScript.h"

#include "FuzzCheck.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const InputScript::Result result = InputScript::Parse(in, "fuzz.script");
    if (!result.Ok()) {
        if (!result.actions.empty() || !Printable(result.error) || result.error.size() > 300) {
            std::abort();
        }
        return 0;
    }
    int64_t last = 0;
    for (const ScriptAction& a : result.actions) {
        const bool inWindow = a.x >= 0.0f && a.x <= 1.0f && a.y >= 0.0f && a.y <= 1.0f;
        if (a.frame < last || !inWindow) {
            std::abort();
        }
        last = a.frame;
    }
    return 0;
}
