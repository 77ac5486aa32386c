// Any bytes as a command line (NUL-separated arguments): the parse gives options within their
// documented ranges, or one printable line and the defaults.
#include "config/CommandLine.h"

#include "FuzzCheck.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
// The optional values are checked just when set. A screenshot excludes headless, and a run with a
// window must keep the exact 1/60 step. A NaN step fails the comparisons and counts as out of
// range.
bool InRange(const Options& o) {
    return o.windowWidth >= 1 && o.windowWidth <= Options::kMaxWindowSide && o.windowHeight >= 1 &&
           o.windowHeight <= Options::kMaxWindowSide && o.dt >= 0.001 && o.dt <= 1.0 / 3.0 &&
           (!o.frames || *o.frames > 0) && (!o.dieAt || *o.dieAt >= 0) && o.autoplayFrom >= 1 &&
           o.runs >= 1 && (!o.headless || o.screenshotPath.empty()) &&
           (o.headless || o.dt == 1.0 / 60.0);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> words{"hueroll"};
    std::string word;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += char(data[i]);
        }
    }
    // The last word needs no closing NUL, so empty input still gives one empty argument after the
    // program name.
    words.push_back(word);
    std::vector<const char*> argv;
    // Pointers are taken once the list is complete, since growing it could move the strings.
    for (const std::string& w : words) {
        argv.push_back(w.c_str());
    }
    const CommandLine::ParseResult result = CommandLine::Parse(int(argv.size()), argv.data());
    if (result.Ok() ? !InRange(result.options)
                    : !(result.options == Options{}) || !Printable(result.error) ||
                          result.error.size() > 300) {
        std::abort();
    }
    return 0;
}
