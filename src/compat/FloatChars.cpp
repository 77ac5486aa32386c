#include "compat/FloatChars.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace {
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool StartsWithNoCase(const char* p, const char* last, const char* word) {
    for (; *word != '\0'; ++p, ++word) {
        if (p == last || (*p | 0x20) != *word) {
            return false;
        }
    }
    return true;
}

// End of the longest prefix of [first, last) that the format accepts, or `first` for none.
const char* ScanNumber(const char* first, const char* last, std::chars_format fmt) {
    const char* p = first;
    if (p != last && *p == '-') {
        ++p;
    }
    for (const char* word : {"infinity", "inf", "nan"}) {
        if (StartsWithNoCase(p, last, word)) {
            return p + std::char_traits<char>::length(word);
        }
    }
    const char* digitsStart = p;
    while (p != last && IsDigit(*p)) {
        ++p;
    }
    bool anyDigit = p != digitsStart;
    if (p != last && *p == '.') {
        const char* fraction = ++p;
        while (p != last && IsDigit(*p)) {
            ++p;
        }
        anyDigit = anyDigit || p != fraction;
    }
    if (!anyDigit) {
        return first;
    }
    const bool exponentAllowed = (fmt & std::chars_format::scientific) != std::chars_format{};
    if (exponentAllowed && p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) {
            ++q;
        }
        const char* exponentDigits = q;
        while (q != last && IsDigit(*q)) {
            ++q;
        }
        if (q != exponentDigits) {
            p = q;
        }
    }
    return p;
}

template <typename T>
std::from_chars_result FromChars(const char* first, const char* last, T& value,
                                 std::chars_format fmt) {
    const char* end = ScanNumber(first, last, fmt);
    if (end == first) {
        return {first, std::errc::invalid_argument};
    }
    // strtod needs a terminated string; the scanned prefix is all it gets.
    const std::string text(first, end);
    errno = 0;
    const double parsed = std::strtod(text.c_str(), nullptr);
    const T converted = static_cast<T>(parsed);
    if (errno == ERANGE || (std::isinf(converted) && !std::isinf(parsed)) ||
        (std::isinf(parsed) && text.find_first_of("iI") == std::string::npos)) {
        return {end, std::errc::result_out_of_range};
    }
    value = converted;
    return {end, std::errc{}};
}

std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format fmt,
                             int precision) {
    const char* spec = fmt == std::chars_format::fixed        ? "%.*f"
                       : fmt == std::chars_format::scientific ? "%.*e"
                                                              : "%.*g";
    char buffer[512] = {};
    const int length = std::snprintf(buffer, sizeof(buffer), spec, precision, value);
    if (length < 0 || length >= int(sizeof(buffer)) || length > last - first) {
        return {last, std::errc::value_too_large};
    }
    std::char_traits<char>::copy(first, buffer, size_t(length));
    return {first + length, std::errc{}};
}
} // namespace

namespace std {
from_chars_result from_chars(const char* first, const char* last, float& value, chars_format fmt) {
    return FromChars(first, last, value, fmt);
}

from_chars_result from_chars(const char* first, const char* last, double& value, chars_format fmt) {
    return FromChars(first, last, value, fmt);
}

to_chars_result to_chars(char* first, char* last, double value, chars_format fmt, int precision) {
    return ToChars(first, last, value, fmt, precision);
}

to_chars_result to_chars(char* first, char* last, float value, chars_format fmt, int precision) {
    return ToChars(first, last, double(value), fmt, precision);
}
} // namespace std
