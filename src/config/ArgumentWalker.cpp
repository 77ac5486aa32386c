/*
 * Turns argv into Options one argument at a time and stops at the first error; an empty string
 * means success throughout. Step looks the option up in the rule table, marks it as seen and finds
 * its value, and Apply lets the rule parse that value and words the refusal. The checks between
 * options wait until argv is used up, because options may come in any order.
 */
#include "config/ArgumentWalker.h"

#include "config/TextFile.h"

// One mark for each rule, at the rule's own index in the table.
ArgumentWalker::ArgumentWalker(int argc, const char* const* argv)
    : argc(argc), argv(argv), seen(OptionRules().size()) {}

std::string ArgumentWalker::Run(Options& options) {
    while (next < argc) {
        std::string error = Step(options);
        if (!error.empty()) {
            return error;
        }
    }
    // Reached with --help and --version too, so a bad combination is reported ahead of their
    // texts.
    return CheckCombination(options);
}

std::string ArgumentWalker::Step(Options& options) {
    // `next` moves on at once, so argv[next] below is the argument after this one.
    const std::string_view argument = argv[next++];
    if (!argument.starts_with("--")) {
        return "hueroll: unexpected argument " + TextFile::Excerpt(argument) + " (see --help)";
    }
    const size_t equals = argument.find('=');
    // Without an '=' the length is npos, which takes the whole argument as the name.
    const std::string_view name = argument.substr(0, equals);
    const size_t index = FindOption(name);
    if (index == OptionRules().size()) {
        return "hueroll: unknown option " + TextFile::Excerpt(name) + " (see --help)";
    }
    const OptionRule& rule = OptionRules()[index];
    if (seen[index]) {
        return "hueroll: " + std::string(name) + " given more than once";
    }
    seen[index] = true;
    const bool inlineValue = equals != std::string_view::npos;
    // An empty `expects` marks a flag. "--stats=" is refused as well, since the '=' alone counts
    // as a value.
    if (rule.expects.empty()) {
        return inlineValue ? "hueroll: " + std::string(name) + " takes no value, got " +
                                 TextFile::Excerpt(argument.substr(equals + 1))
                           : Apply(rule, "", options);
    }
    // For "--seed=7" `equals` is 6 and the value is "7". An inline value may itself begin with
    // "--".
    if (inlineValue) {
        return Apply(rule, argument.substr(equals + 1), options);
    }
    // A following option means the value was left out.
    if (next >= argc || std::string_view(argv[next]).starts_with("--")) {
        return "hueroll: " + std::string(name) + " needs a value: " + std::string(rule.expects);
    }
    // A single dash does not count as an option, so in "--dt -1" the rule gets "-1" and refuses
    // it.
    return Apply(rule, argv[next++], options);
}

std::string ArgumentWalker::Apply(const OptionRule& rule, std::string_view value,
                                  Options& options) {
    if (rule.apply(value, options)) {
        return "";
    }
    return "hueroll: " + std::string(rule.name) + " expects " + std::string(rule.expects) +
           ", got " + TextFile::Excerpt(value);
}

std::string ArgumentWalker::CheckCombination(const Options& options) const {
    // An option that would do nothing in the chosen mode is a mistake worth naming.
    for (std::string_view name :
         {"--screenshot", "--size", "--fullscreen", "--frame-rate", "--replay"}) {
        if (options.headless && Seen(name)) {
            return "hueroll: " + std::string(name) +
                   " needs the window; it cannot be used with --headless";
        }
    }
    // Asks whether the option was given, because a --dt equal to the default would not show in its
    // value.
    if (!options.headless && Seen("--dt")) {
        return "hueroll: --dt sets the headless time step; it needs --headless";
    }
    // A verification is the whole run: nothing else may steer it.
    if (Seen("--verify")) {
        for (std::string_view name :
             {"--autoplay", "--script", "--replay", "--record", "--seed", "--frames", "--dt",
              "--screenshot", "--size", "--fullscreen"}) {
            if (Seen(name)) {
                return "hueroll: " + std::string(name) + " cannot be used with --verify";
            }
        }
    }
    // Watching is the recorded run: no bot, no seed and no recording of its own.
    if (Seen("--replay")) {
        for (std::string_view name : {"--autoplay", "--record", "--seed"}) {
            if (Seen(name)) {
                return "hueroll: " + std::string(name) + " cannot be used with --replay";
            }
        }
    }
    // These options have defaults or may be unset, so the marks decide here as well.
    for (std::string_view name : {"--die-at", "--autoplay-from", "--runs"}) {
        if (!options.autoplay && Seen(name)) {
            return "hueroll: " + std::string(name) + " needs --autoplay";
        }
    }
    return "";
}
