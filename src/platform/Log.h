#pragma once
#include <functional>
#include <string_view>

// The platform log: fixed diagnostic lines that carry no behaviour.
namespace Log {
void Write(std::string_view line);
// Where lines go (standard error by default); tests capture them here.
void SetSink(std::function<void(std::string_view)> sink);
} // namespace Log
