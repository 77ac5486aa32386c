#pragma once
#include "platform/Prefs.h"
#include "platform/SavedReplays.h"
#include "store/PrefsStorage.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Saved preferences in one text item of the browser's storage ("hueroll.prefs"): a header
// line, then one "<value> <key>" line per pair. Every value is cached at open; reads never touch
// the storage. Writes are kept until EndFrame, Flush, Commit or the destructor, which replace
// the item in one step, so a reload at any moment finds some whole committed frame. Never
// throws: an unreadable item is kept aside under a new name and replaced by a fresh one; no
// storage at all leaves the store in memory only. Replays are "replay <name> <hex>" lines of the
// same item, so they commit with the values.
class WebPrefs : public SavedPrefs, public SavedReplays {
public:
    explicit WebPrefs(PrefsStorage& storage);
    ~WebPrefs() override;
    WebPrefs(const WebPrefs&) = delete;
    WebPrefs& operator=(const WebPrefs&) = delete;

    bool HasKey(std::string_view key) const override;
    int32_t GetInt(std::string_view key) const override;
    int32_t GetInt(std::string_view key, int32_t fallback) const override;
    void SetInt(std::string_view key, int32_t value) override;
    const int32_t* Slot(std::string_view key) const override;
    void Flush() override;
    void EndFrame() override;
    std::vector<std::pair<std::string, int32_t>> All() const override;
    void PutReplay(std::string_view name, std::span<const uint8_t> bytes) override;
    std::vector<uint8_t> GetReplay(std::string_view name) const override;

    // Commits the pending writes now (the driver calls it when the page is hidden).
    void Commit();
    // False when the store lives in memory only.
    bool Persistent() const { return persistent; }

    static constexpr std::string_view kItemName = "hueroll.prefs";

private:
    void Load();
    // False when the text is not ours; `ignored` counts lines that hold no 32-bit pair.
    bool Parse(std::string_view text, int& ignored, std::string& firstIgnored);
    void KeepAside(const std::string& text);
    std::string Encode() const;

    PrefsStorage& storage;
    std::map<std::string, int32_t, std::less<>> values;
    std::map<std::string, std::vector<uint8_t>, std::less<>> replays;
    bool persistent = false;
    bool dirty = false;
    bool commitFailing = false;
};
