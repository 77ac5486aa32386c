#pragma once
#include <chrono>
#include <functional>

// The device's local date and time.
namespace Clock {
using TimePoint = std::chrono::system_clock::time_point;
TimePoint Now();
// Tests pin the clock here; an empty function restores the system clock.
void SetSource(std::function<TimePoint()> source);
} // namespace Clock
