#pragma once
// The rule for a player's display name, with the message the game shows when it is refused.
#include <optional>
#include <string>
#include <string_view>

class DisplayName {
public:
    static constexpr size_t kMaxLength = 20;

    // The trimmed name, or nothing with `message` set to a line meant for the player.
    static std::optional<std::string> Check(std::string_view name, std::string& message);
};
