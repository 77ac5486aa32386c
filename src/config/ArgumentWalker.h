/*
 * Keeps the state of one pass over argv: where the next argument stands and which options have
 * appeared.
 */
#pragma once
#include "config/CommandLine.h"
#include "config/OptionRule.h"

#include <string>
#include <string_view>
#include <vector>

// Walks argv, applying each option; returns the first error.
class ArgumentWalker {
public:
    ArgumentWalker(int argc, const char* const* argv);

    std::string Run(Options& options);

private:
    std::string Step(Options& options);
    static std::string Apply(const OptionRule& rule, std::string_view value, Options& options);
    std::string CheckCombination(const Options& options) const;
    // The name must be in the rule table: for others FindOption returns an index past the end.
    bool Seen(std::string_view name) const { return seen[FindOption(name)]; }

    int argc;
    const char* const* argv;
    int next = 1;
    std::vector<bool> seen;
};
