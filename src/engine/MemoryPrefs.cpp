/*
 * Keeps integer preferences in a sorted map from string key to value, and hands out pointers to
 * the stored values themselves.
 */
#include "engine/MemoryPrefs.h"

bool MemoryPrefs::HasKey(std::string_view key) const {
    return values.find(key) != values.end();
}

int32_t MemoryPrefs::GetInt(std::string_view key) const {
    return GetInt(key, 0);
}

int32_t MemoryPrefs::GetInt(std::string_view key, int32_t fallback) const {
    auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
}

void MemoryPrefs::SetInt(std::string_view key, int32_t value) {
    auto it = values.find(key);
    if (it == values.end()) {
        values.emplace(std::string(key), value);
        Reshaped();
    } else {
        // Overwritten in place: a pointer from Slot stays valid and reads the new value, so
        // Reshaped is not called.
        it->second = value;
    }
}

const int32_t* MemoryPrefs::Slot(std::string_view key) const {
    const auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

std::vector<std::pair<std::string, int32_t>> MemoryPrefs::All() const {
    return {values.begin(), values.end()};
}
