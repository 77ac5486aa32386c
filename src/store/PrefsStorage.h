#pragma once
// Where WebPrefs keeps its text: one item in the browser's storage, or a stand-in in tests.
#include <optional>
#include <string>
#include <string_view>

class PrefsStorage {
public:
    virtual ~PrefsStorage() = default;
    // False when the browser offers no storage at all (blocked, or not there).
    virtual bool Available() const = 0;
    // The item under `name`; nullopt when there is none.
    virtual std::optional<std::string> Read(std::string_view name) const = 0;
    // Replaces the item in one step; false when the browser refused (full, blocked).
    virtual bool Write(std::string_view name, std::string_view text) = 0;
};
