#pragma once
#include "platform/Prefs.h"

#include <map>

// Saved preferences kept in memory only: the store before the driver sets one, and in tests.
class MemoryPrefs : public SavedPrefs {
public:
    bool HasKey(std::string_view key) const override;
    int32_t GetInt(std::string_view key) const override;
    int32_t GetInt(std::string_view key, int32_t fallback) const override;
    void SetInt(std::string_view key, int32_t value) override;
    void Flush() override {}
    void EndFrame() override {}
    std::vector<std::pair<std::string, int32_t>> All() const override;
    const int32_t* Slot(std::string_view key) const override;

private:
    std::map<std::string, int32_t, std::less<>> values;
};
