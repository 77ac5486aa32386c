#pragma once
// Floating-point text conversions with the contract of C++17's from_chars/to_chars, for a
// libc++ that lacks them (compat/charconv brings them into std on the web build only).
#include <charconv>

namespace compat {
std::from_chars_result FromChars(const char* first, const char* last, double& value,
                                 std::chars_format fmt);
std::from_chars_result FromChars(const char* first, const char* last, float& value,
                                 std::chars_format fmt);
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format fmt,
                             int precision);
} // namespace compat
