#pragma once
// What every fuzz target asks of an error message: one line a terminal shows as it is.
#include <string>

inline bool Printable(const std::string& text, bool textBytes = false) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || (!textBytes && byte >= 0x80)) {
            return false;
        }
    }
    return true;
}
