#pragma once
// Floating-point from_chars/to_chars for a libc++ that lacks them; see compat/charconv.
#include <charconv>

namespace std {
from_chars_result from_chars(const char* first, const char* last, float& value,
                             chars_format fmt = chars_format::general);
from_chars_result from_chars(const char* first, const char* last, double& value,
                             chars_format fmt = chars_format::general);
to_chars_result to_chars(char* first, char* last, double value, chars_format fmt, int precision);
to_chars_result to_chars(char* first, char* last, float value, chars_format fmt, int precision);
} // namespace std
