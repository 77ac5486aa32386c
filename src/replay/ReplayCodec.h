#pragma once
// Replays to bytes and back. The reader is bounded: it refuses a hostile input with one line
// saying why and never allocates more than the input's own size allows.
#include "replay/Replay.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class ReplayCodec {
public:
    // The longest replay read: ten hours at 120 steps a second, and its inputs.
    static constexpr uint32_t kMaxSteps = 120u * 60u * 60u * 10u;
    static constexpr size_t kMaxBytes = 1u << 20;
    static constexpr size_t kMaxSaved = 256;
    static constexpr size_t kMaxKeyLength = 64;

    // Keys a replay can hold: 1 to 64 printable ASCII characters, no blank.
    static bool KeyFits(std::string_view key);

    static std::vector<uint8_t> Encode(const Replay& replay);
    // The replay, or nothing with `error` set to one line.
    static std::optional<Replay> Decode(std::span<const uint8_t> bytes, std::string& error);
};
