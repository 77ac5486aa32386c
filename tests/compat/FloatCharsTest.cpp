// The web build's floating-point from_chars/to_chars against the standard library's own.
#include "compat/FloatChars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

namespace {
constexpr std::chars_format kFormats[] = {std::chars_format::general, std::chars_format::fixed,
                                          std::chars_format::scientific};

// Mixes plain numbers with missing digits, cut-off exponents, trailing text, a hex prefix,
// infinities, NaNs and values too large or too small for one or both types.
const char* const kInputs[] = {
    "0",      "1",         "-2.5",    "0.02",  "1.",       ".5",    "-.5",
    "+1",     " 1",        "",        "-",     ".",        "e5",    "1e5",
    "1.5E-3", "2e",        "2e+",     "3e+2x", "12abc",    "0x1p3", "inf",
    "-INF",   "infinity",  "infinit", "nan",   "NaN(1)",   "1e400", "-1e400",
    "1e-400", "3.4e38",    "3.5e38",  "1e-50", "00012.50", "1.1.1", "9007199254740993",
    "0.1",    "123456789", "5e-324",  "1e39",  "-0",       "1/50",  "0.333333333333333333",
};

// Parses every input in every format with both functions and compares error, stopping point and
// value.
template <typename T> void CompareFromChars() {
    for (const char* input : kInputs) {
        for (const std::chars_format fmt : kFormats) {
            SCOPED_TRACE(std::string("'") + input + "' format " + std::to_string(int(fmt)));
            const char* last = input + std::strlen(input);
            // Both start from the same unlikely value, so a parser that writes to its output where
            // the standard one leaves it alone is caught.
            T expected = T(-7);
            T actual = T(-7);
            const auto want = std::from_chars(input, last, expected, fmt);
            const auto got = compat::FromChars(input, last, actual, fmt);
            EXPECT_EQ(int(got.ec), int(want.ec));
            // Offsets show how much was consumed: "12abc" stops at 2, and "3e+2x" stops at 4 in
            // general format but at 1 in fixed.
            EXPECT_EQ(got.ptr - input, want.ptr - input);
            // NaN never equals itself, so it needs its own check.
            if (std::isnan(expected)) {
                EXPECT_TRUE(std::isnan(actual));
            } else {
                EXPECT_EQ(actual, expected);
                // Zero and negative zero compare equal, so the sign is checked separately.
                EXPECT_EQ(std::signbit(actual), std::signbit(expected));
            }
        }
    }
}

TEST(FloatChars, FromCharsDoubleMatchesTheStandardLibrary) {
    CompareFromChars<double>();
}

TEST(FloatChars, FromCharsFloatMatchesTheStandardLibrary) {
    CompareFromChars<float>();
}

TEST(FloatChars, ToCharsWithPrecisionMatchesTheStandardLibrary) {
    const double values[] = {0.0, -0.0, 1.1, 0.1 + 0.2, 1e21, 1.5e-7, 123456.0, -2.75, 1e300};
    for (const double value : values) {
        for (const std::chars_format fmt : kFormats) {
            for (const int precision : {0, 3, 15}) {
                SCOPED_TRACE(std::to_string(value) + " format " + std::to_string(int(fmt)) +
                             " precision " + std::to_string(precision));
                // The longest result is 1e300 in fixed format with 15 decimals: 301 digits, a
                // point and 15 more, 317 characters in all.
                char want[400] = {};
                char got[400] = {};
                const auto w = std::to_chars(want, want + sizeof want, value, fmt, precision);
                const auto g = compat::ToChars(got, got + sizeof got, value, fmt, precision);
                EXPECT_EQ(int(g.ec), int(w.ec));
                // to_chars writes no terminating zero, so the text's length comes from the
                // returned pointer.
                EXPECT_EQ(std::string_view(got, size_t(g.ptr - got)),
                          std::string_view(want, size_t(w.ptr - want)));
            }
        }
    }
}

TEST(FloatChars, ToCharsReportsATooSmallBuffer) {
    char buffer[4] = {};
    // The text would be "12345.50", eight characters for a buffer of four.
    const auto result =
        compat::ToChars(buffer, buffer + sizeof buffer, 12345.5, std::chars_format::fixed, 2);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
    EXPECT_EQ(result.ptr, buffer + sizeof buffer);
}
} // namespace
