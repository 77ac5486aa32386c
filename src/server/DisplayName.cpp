/*
 * Refuses or cleans a name in steps whose order decides which message the player sees: control
 * characters anywhere, nothing but spaces, too long, then a character outside the allowed set.
 */
#include "server/DisplayName.h"

namespace {

bool Allowed(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '-' || c == '_' || c == '.';
}

} // namespace

std::optional<std::string> DisplayName::Check(std::string_view name, std::string& message) {
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            message = "A name cannot hold control characters.";
            return std::nullopt;
        }
    }
    const size_t first = name.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        message = "Please enter a name.";
        return std::nullopt;
    }
    // Only outer spaces go: in "  Al Bo " first is 2 and the last non-space 6, so 5 characters
    // stay.
    const std::string_view trimmed = name.substr(first, name.find_last_not_of(' ') - first + 1);
    // The size counts bytes, so eleven two-byte letters fail here before Allowed sees them.
    if (trimmed.size() > kMaxLength) {
        message = "A name can be at most 20 characters long.";
        return std::nullopt;
    }
    for (const char c : trimmed) {
        if (!Allowed(c)) {
            message = "A name may hold only letters, digits, spaces and - _ .";
            return std::nullopt;
        }
    }
    return std::string(trimmed);
}
