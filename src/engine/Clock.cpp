#include "platform/Clock.h"

namespace {
// Set by tests that need a fixed wall clock; kept across engine resets like the log sink.
std::function<Clock::TimePoint()>& ClockSource() {
    static std::function<Clock::TimePoint()> source;
    return source;
}
} // namespace

namespace Clock {
TimePoint Now() {
    return ClockSource() ? ClockSource()() : std::chrono::system_clock::now();
}
void SetSource(std::function<TimePoint()> source) {
    ClockSource() = std::move(source);
}
} // namespace Clock
