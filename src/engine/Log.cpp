#include "platform/Log.h"

#include <cstdio>

namespace {
// Process-wide on purpose: the test harness and the drivers route lines across engine resets.
std::function<void(std::string_view)>& LogSink() {
    static std::function<void(std::string_view)> sink;
    return sink;
}
} // namespace

namespace Log {
void Write(std::string_view line) {
    if (LogSink()) {
        LogSink()(line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
}
void SetSink(std::function<void(std::string_view)> sink) {
    LogSink() = std::move(sink);
}
} // namespace Log
