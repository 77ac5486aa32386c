#pragma once
// The page's localStorage: synchronous, kept across reloads and closed tabs, and each write is
// whole once the call returns, which is what a committed frame needs.
#include "store/PrefsStorage.h"

class LocalStorage : public PrefsStorage {
public:
    bool Available() const override;
    std::optional<std::string> Read(std::string_view name) const override;
    bool Write(std::string_view name, std::string_view text) override;
};
