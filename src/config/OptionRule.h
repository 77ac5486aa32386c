#pragma once
#include "config/CommandLine.h"

#include <span>
#include <string_view>

// One option of the command line: its name and how its value is read into the options.
struct OptionRule {
    std::string_view name;
    // What the value must be, for messages; empty for a flag, which takes no value.
    std::string_view expects;
    bool (*apply)(std::string_view value, Options& options);
};

// Every option the command line knows.
std::span<const OptionRule> OptionRules();
// Index into OptionRules(), or its size for an unknown name.
size_t FindOption(std::string_view name);
