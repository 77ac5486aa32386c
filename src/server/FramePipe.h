#pragma once
// Length-prefixed messages over a pipe, between the server and its verifier processes.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

class FramePipe {
public:
    using Deadline = std::optional<std::chrono::steady_clock::time_point>;

    static bool Write(int fd, std::string_view message);
    // Nothing on end of file, an error, a message over `maxBytes`, or the deadline passing.
    static std::optional<std::string> Read(int fd, size_t maxBytes, Deadline deadline);
};
