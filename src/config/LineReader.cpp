/*
 * Cuts a line into words from the front, each call leaving the remainder to the next.
 */
#include "config/LineReader.h"

namespace {
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
} // namespace

std::string_view LineReader::Word() {
    while (!rest.empty() && IsBlank(rest.front())) {
        rest.remove_prefix(1);
    }
    size_t length = 0;
    while (length < rest.size() && !IsBlank(rest[length]) && rest[length] != '#') {
        ++length;
    }
    const std::string_view word = rest.substr(0, length);
    rest.remove_prefix(length);
    // The line ended or a '#' was met, and nothing after it counts.
    if (word.empty()) {
        rest = {};
    }
    return word;
}

std::string_view LineReader::Text() {
    if (rest.empty() || !IsBlank(rest.front())) {
        return {};
    }
    // Only one blank goes: "  a #b" gives " a #b".
    const std::string_view text = rest.substr(1);
    rest = {};
    return text;
}
