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
    // Where the value of `key` is held, or null when absent. It stays where it is, holding what
    // is written to the key, for as long as Shape() does not change.
    virtual const int32_t* Slot(std::string_view key) const = 0;
    // Changes whenever a key is added or the values are loaded again; no two stores of the
    // process ever share one, so a store made where another was is not taken for it.
    uint64_t Shape() const { return shape; }

protected:
    SavedPrefs() : shape(NewShape()) {}
    void Reshaped() { shape = NewShape(); }

private:
    static uint64_t NewShape();
    uint64_t shape;
};

// The current store (an in-memory one until the driver sets another).
SavedPrefs& Prefs();
void SetPrefs(SavedPrefs* prefs);
