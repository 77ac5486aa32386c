#pragma once
// Saved preferences: a persistent map from text key to 32-bit signed integer.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class SavedPrefs {
public:
    virtual ~SavedPrefs() = default;
    virtual bool HasKey(std::string_view key) const = 0;
    // 0 when absent; writes nothing.
    virtual int32_t GetInt(std::string_view key) const = 0;
    // `fallback` when absent; writes nothing.
    virtual int32_t GetInt(std::string_view key, int32_t fallback) const = 0;
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    // Writes pending changes to persistent storage now.
    virtual void Flush() = 0;
    // The frame driver calls this at the end of every frame: that frame's writes are committed.
    virtual void EndFrame() = 0;
    // Every stored pair, sorted by key.
    virtual std::vector<std::pair<std::string, int32_t>> All() const = 0;
};
// The current store (an in-memory one until the driver sets another).
SavedPrefs& Prefs();
void SetPrefs(SavedPrefs* prefs);
