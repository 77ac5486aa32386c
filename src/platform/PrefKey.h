#pragma once
#include "platform/Prefs.h"

#include <cstdint>
#include <string_view>

// A key read every frame without comparing strings: the current store's slot for it is found
// by its text once, and again only when the store changes shape or another store is current.
// Reads what GetInt would; writes go through the store as ever.
class PrefKey {
public:
    // Out of line, so that a static one is made at its first use: GCC's link-time optimiser put
    // a constant-initialised one in read-only memory, its cache and all.
    explicit PrefKey(std::string_view key);
    // The key's value in Prefs(), `fallback` when absent.
    int32_t Get(int32_t fallback = 0);
    // Where Prefs() holds the key's value, or null when absent.
    const int32_t* Find();
    std::string_view Text() const { return key; }

private:
    std::string_view key;
    const SavedPrefs* store = nullptr;
    uint64_t shape = 0;
    const int32_t* slot = nullptr;
};
