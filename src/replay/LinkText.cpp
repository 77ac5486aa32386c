/*
 * Turns bytes into base64url text and back through a bit store: new bits enter `bits` at the low
 * end, and `held` counts the low ones not yet given out. Bits already used stay above those and
 * are masked or cast away. Decode rejects every text that Encode could not have made.
 */
#include "replay/LinkText.h"

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int ValueOf(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    return c == '-' ? 62 : c == '_' ? 63 : -1;
}
} // namespace

std::string LinkText::Encode(std::span<const uint8_t> bytes) {
    std::string text;
    // 4/3 of the size, rounded up: 2 bytes take (8 + 2) / 3 = 3 characters.
    text.reserve((bytes.size() * 4 + 2) / 3);
    uint32_t bits = 0;
    int held = 0;
    for (uint8_t b : bytes) {
        bits = (bits << 8) | b;
        held += 8;
        while (held >= 6) {
            held -= 6;
            text += kAlphabet[(bits >> held) & 63];
        }
    }
    if (held > 0) {
        // Pads the last group with zero bits below: the byte 0xFF gives "_" for six ones, then
        // 110000 = 48, "w".
        text += kAlphabet[(bits << (6 - held)) & 63];
    }
    return text;
}

std::optional<std::vector<uint8_t>> LinkText::Decode(std::string_view text, std::string& error,
                                                     size_t maxChars) {
    if (text.size() > maxChars) {
        error = "replay link: over " + std::to_string(maxChars) + " characters";
        return std::nullopt;
    }
    // A last group of one character holds no whole byte.
    if (text.size() % 4 == 1) {
        error = "replay link: a length no encoding has";
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() * 3 / 4);
    uint32_t bits = 0;
    int held = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const int v = ValueOf(text[i]);
        if (v < 0) {
            error = "replay link: a character outside base64url at " + std::to_string(i);
            return std::nullopt;
        }
        bits = (bits << 6) | uint32_t(v);
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes.push_back(uint8_t(bits >> held));
        }
    }
    // Unused low bits must be zero, so that each byte string has one text.
    if ((bits & ((1u << held) - 1)) != 0) {
        // For example "_w" is the byte 0xFF, while "_x" ends in 49, whose low four bits are not
        // zero.
        error = "replay link: stray bits at the end";
        return std::nullopt;
    }
    return bytes;
}
