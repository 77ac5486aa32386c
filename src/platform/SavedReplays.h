#pragma once
// Replays kept with the saved preferences and committed with them: a replay put in a frame
// goes into the same commit as the values set in that frame.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class SavedReplays {
public:
    virtual ~SavedReplays() = default;
    virtual void PutReplay(std::string_view name, std::span<const uint8_t> bytes) = 0;
    // Empty when there is none.
    virtual std::vector<uint8_t> GetReplay(std::string_view name) const = 0;
};
