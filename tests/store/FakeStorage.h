/*
 * Keeps the saved items in memory so that tests can run the preference code without a browser.
 * Write stores a copy under the item's name and Read returns it, or nothing for an unknown name.
 */
#pragma once
#include "store/PrefsStorage.h"
#include "store/WebPrefs.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

// The browser's storage as a map of items; it counts writes and can refuse them.
class FakeStorage : public PrefsStorage {
public:
    // Only reports the flag; Read and Write do not look at it.
    bool Available() const override { return available; }
    std::optional<std::string> Read(std::string_view name) const override {
        const auto it = items.find(std::string(name));
        return it == items.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    bool Write(std::string_view name, std::string_view text) override {
        // A refused write leaves both the item and the count as they were.
        if (refuseWrites) {
            return false;
        }
        ++writes;
        items[std::string(name)] = std::string(text);
        return true;
    }
    std::string Item() const { return Read(WebPrefs::kItemName).value_or(""); }

    std::map<std::string, std::string> items;
    bool available = true;
    bool refuseWrites = false;
    int writes = 0;
};
