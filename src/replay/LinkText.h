#pragma once
// Bytes as unpadded base64url text, for a replay in an address (#replay=...).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class LinkText {
public:
    static std::string Encode(std::span<const uint8_t> bytes);
    // Nothing, with `error` set, on a character outside the alphabet, a length no encoding
    // has, or text longer than `maxChars`.
    static std::optional<std::vector<uint8_t>> Decode(std::string_view text, std::string& error,
                                                      size_t maxChars = 1u << 21);
};
