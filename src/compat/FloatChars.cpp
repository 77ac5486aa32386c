// <charconv> first: on the web build it is compat/charconv, which includes FloatChars.h itself
// once the toolchain's own <charconv> has declared the result types.
#include <charconv>

#include "compat/FloatChars.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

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

const char* SkipDigits(const char* p, const char* last) {
    while (p != last && IsDigit(*p)) {
        ++p;
    }
    return p;
}

bool IsNanChar(char c) {
    return IsDigit(c) || c == '_' || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
}

// "inf", "infinity", "nan" or "nan(chars)" at `p`: the end of the word, or null for none.
const char* ScanSpecial(const char* p, const char* last) {
    for (const char* word : {"infinity", "inf"}) {
        if (StartsWithNoCase(p, last, word)) {
            return p + std::char_traits<char>::length(word);
        }
    }
    if (!StartsWithNoCase(p, last, "nan")) {
        return nullptr;
    }
    p += 3;
    // "nan(chars)": letters, digits and '_' between the parentheses.
    const char* q = p;
    if (q != last && *q == '(') {
        ++q;
        while (q != last && IsNanChar(*q)) {
            ++q;
        }
        if (q != last && *q == ')') {
            return q + 1;
        }
    }
    return p;
}

// An exponent at `p` ('e', a sign, digits): its end, or `p` when none stands there.
const char* ScanExponent(const char* p, const char* last) {
    if (p == last || (*p != 'e' && *p != 'E')) {
        return p;
    }
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) {
        ++q;
    }
    const char* exponentDigits = q;
    q = SkipDigits(q, last);
    return q != exponentDigits ? q : p;
}

// End of the longest prefix of [first, last) that the format accepts, or `first` for none.
const char* ScanNumber(const char* first, const char* last, std::chars_format fmt) {
    const char* p = first;
    if (p != last && *p == '-') {
        ++p;
    }
    if (const char* special = ScanSpecial(p, last)) {
        return special;
    }
    const char* digitsStart = p;
    p = SkipDigits(p, last);
    bool anyDigit = p != digitsStart;
    if (p != last && *p == '.') {
        const char* fraction = ++p;
        p = SkipDigits(p, last);
        anyDigit = anyDigit || p != fraction;
    }
    if (!anyDigit) {
        return first;
    }
    const bool exponentAllowed = (fmt & std::chars_format::scientific) != std::chars_format{};
    return exponentAllowed ? ScanExponent(p, last) : p;
}

template <typename T>
std::from_chars_result FromCharsAs(const char* first, const char* last, T& value,
                                   std::chars_format fmt) {
    const char* end = ScanNumber(first, last, fmt);
    if (end == first) {
        return {first, std::errc::invalid_argument};
    }
    // strtod needs a terminated string; the scanned prefix is all it gets.
    const std::string text(first, end);
    const bool special = text.find_first_of("iInN") != std::string::npos;
    // Scientific alone asks for an exponent.
    if (fmt == std::chars_format::scientific && !special &&
        text.find_first_of("eE") == std::string::npos) {
        return {first, std::errc::invalid_argument};
    }
    errno = 0;
    T parsed{};
    if constexpr (std::is_same_v<T, float>) {
        parsed = std::strtof(text.c_str(), nullptr);
    } else {
        parsed = std::strtod(text.c_str(), nullptr);
    }
    // Too large, or so small that it rounds to zero: the value is left as it was. A subnormal
    // result is a value like any other, though strtod flags it too.
    if (errno == ERANGE && (parsed == T(0) || std::isinf(parsed))) {
        return {end, std::errc::result_out_of_range};
    }
    value = parsed;
    return {end, std::errc{}};
}

} // namespace

namespace compat {
std::from_chars_result FromChars(const char* first, const char* last, double& value,
                                 std::chars_format fmt) {
    return FromCharsAs(first, last, value, fmt);
}

std::from_chars_result FromChars(const char* first, const char* last, float& value,
                                 std::chars_format fmt) {
    return FromCharsAs(first, last, value, fmt);
}

std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format fmt,
                             int precision) {
    const char* pattern = fmt == std::chars_format::fixed        ? "%.*f"
                          : fmt == std::chars_format::scientific ? "%.*e"
                                                                 : "%.*g";
    char buffer[512] = {};
    const int length = std::snprintf(buffer, sizeof(buffer), pattern, precision, value);
    if (length < 0 || length >= int(sizeof(buffer)) || length > last - first) {
        return {last, std::errc::value_too_large};
    }
    std::char_traits<char>::copy(first, buffer, size_t(length));
    return {first + length, std::errc{}};
}
} // namespace compat
