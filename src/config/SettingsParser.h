#pragma once
#include "platform/BuildSettings.h"

#include <string>
#include <string_view>
#include <vector>

// Fills settings line by line; each error names the file and the line.
class SettingsParser {
public:
    explicit SettingsParser(const std::string& fileName);

    // Empty, or the error of this line.
    std::string Line(std::string_view line, int number, BuildSettings& settings);
    // Empty, or the error naming every key no line set.
    std::string Missing() const;

private:
    std::string At(int number) const;

    const std::string& fileName;
    // Line each key was set on; 0 while it is not set.
    std::vector<int> firstLine;
};
