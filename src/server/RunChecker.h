#pragma once
// What the server asks of a submitted run: does it replay to its claims? The API sees only
// this; the process pool and the replay verifier behind it are swapped here.
#include <cstdint>
#include <string>
#include <string_view>

struct RunCheck {
    enum class Status { Reproduced, Malformed, NotReproduced, TooLong, Busy };
    Status status = Status::Malformed;
    int32_t score = 0;
    // Hex SHA-256 of the replay's canonical bytes, and those bytes in link text.
    std::string hash;
    std::string replay;
    // One line saying why, when the run is refused.
    std::string message;
};

class RunChecker {
public:
    virtual ~RunChecker() = default;
    // `link`: the replay in its link text. Safe to call from several threads at once.
    virtual RunCheck Check(std::string_view link) = 0;
};
