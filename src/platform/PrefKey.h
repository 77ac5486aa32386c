#pragma once
#include "platform/Prefs.h"

#include <cstdint>
#include <string_view>

// A key read every frame without comparing strings: the current store's slot for it is found
// by its text once, and again only when the store changes shape or another store is current.
// Reads what GetInt would; writes go through the store as ever.
class PrefKey {
public:
    explicit constexpr PrefKey(std::string_view key) : key(key) {}
    // The key's value in Prefs(), `fallback` when absent.
    int32_t Get(int32_t fallback = 0) const;
    // Where Prefs() holds the key's value, or null when absent.
    const int32_t* Find() const;
    std::string_view Text() const { return key; }

private:
    std::string_view key;
    mutable const SavedPrefs* store = nullptr;
    mutable uint64_t shape = 0;
    mutable const int32_t* slot = nullptr;
};
