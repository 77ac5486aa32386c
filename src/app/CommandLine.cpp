/*
 * Turns the program's arguments into an Options value or a single error message, and supplies the
 * help and version texts. Parse hands the arguments to a walker that takes them left to right,
 * looks each name up in one table of rules and lets that rule's function check the value and store
 * it. The table index also marks which options were given, and these marks serve both to refuse
 * repeats and, once the whole line is read, to refuse options that do not fit together. The first
 * error ends the walk, and the caller then gets default options with it.
 */
#include "app/CommandLine.h"

#include "session/TextFile.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace {
// Also written out in the "--size" row of kRules and in its error text, so the two must change
// together.
constexpr int kMaxWindowSide = 16384;

// Whole of `text` as a T, digits only (a leading '-' only for signed T).
template <typename T> std::optional<T> ParseInteger(std::string_view text) {
    // from_chars takes no leading space or '+', and reports a number too big for T as an error.
    // The test on `next` refuses trailing text: "12px" stops at 'p', not at the end, so it gives
    // no value.
    T value{};
    const char* end = text.data() + text.size();
    const auto [next, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || next != end) {
        return std::nullopt;
    }
    return value;
}

// The fixed format leaves exponents unread: "1e-2" stops at 'e' and is refused. from_chars does
// accept "inf" and "nan", hence the finite test. Negative numbers pass here; callers check the
// range.
std::optional<double> ParseDecimal(std::string_view text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [next, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (text.empty() || error != std::errc{} || next != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// "0.02" or a fraction "1/50".
std::optional<double> ParseSeconds(std::string_view text) {
    const size_t slash = text.find('/');
    if (slash == std::string_view::npos) {
        return ParseDecimal(text);
    }
    // Splits at the first slash, so "1/2/3" leaves "2/3" as the bottom and fails. The bottom must
    // be above zero, which rules out division by zero and also "-1/-50", whose signs would cancel
    // to 0.02.
    const std::optional<double> top = ParseDecimal(text.substr(0, slash));
    const std::optional<double> bottom = ParseDecimal(text.substr(slash + 1));
    if (!top || !bottom || *bottom <= 0.0) {
        return std::nullopt;
    }
    return *top / *bottom;
}

// Writes `side` only when the value is in range; otherwise it keeps what it had.
bool ParseSide(std::string_view text, int& side) {
    const std::optional<int> value = ParseInteger<int>(text);
    if (!value || *value < 1 || *value > kMaxWindowSide) {
        return false;
    }
    side = *value;
    return true;
}

// "800x600" splits at the first 'x' into 800 and 600; a second 'x' would land in the height and
// fail there. The width is stored before the height is read, so a bad height leaves a changed
// width behind, which Parse discards.
bool ApplySize(std::string_view value, Options& options) {
    const size_t x = value.find('x');
    return x != std::string_view::npos && ParseSide(value.substr(0, x), options.windowWidth) &&
           ParseSide(value.substr(x + 1), options.windowHeight);
}

// The unsigned type covers the full 64-bit range and makes "-1" unreadable instead of wrapping it.
// 0 is a valid seed, so success is judged by presence, not by value.
bool ApplySeed(std::string_view value, Options& options) {
    options.seed = ParseInteger<uint64_t>(value);
    return options.seed.has_value();
}

// The first test guards the dereference: text that is no number leaves `frames` empty. "0" and
// "-5" do parse and are stopped by the second test.
bool ApplyFrames(std::string_view value, Options& options) {
    options.frames = ParseInteger<int64_t>(value);
    return options.frames && *options.frames > 0;
}

// The engine steps in float seconds and clamps a step to 1/3 s; below a millisecond a step
// is too small to move a run along.
constexpr double kMinDt = 0.001;
// The limit is inclusive, and "1/3" on the command line is the same double division, so it
// compares equal and passes; 0.3334 does not.
constexpr double kMaxDt = 1.0 / 3.0;

bool ApplyDt(std::string_view value, Options& options) {
    const std::optional<double> seconds = ParseSeconds(value);
    if (!seconds || *seconds < kMinDt || *seconds > kMaxDt) {
        return false;
    }
    options.dt = *seconds;
    return true;
}

// Unlike the frame and run counts, 0 is allowed here, as a run's score can be 0.
bool ApplyDieAt(std::string_view value, Options& options) {
    options.dieAt = ParseInteger<int>(value);
    return options.dieAt && *options.dieAt >= 0;
}

// Unreadable text becomes 0, which lies below the smallest legal frame, so one comparison refuses
// both cases.
bool ApplyAutoplayFrom(std::string_view value, Options& options) {
    const std::optional<int64_t> frame = ParseInteger<int64_t>(value);
    options.autoplayFrom = frame.value_or(0);
    return options.autoplayFrom >= 1;
}

bool ApplyRuns(std::string_view value, Options& options) {
    const std::optional<int> runs = ParseInteger<int>(value);
    options.runs = runs.value_or(0);
    return options.runs >= 1;
}

// Exact match only: "Fill" or an empty value is refused before the mode is touched.
bool ApplyAds(std::string_view value, Options& options) {
    if (value != "fill" && value != "nofill") {
        return false;
    }
    options.ads = value == "fill" ? AdsMode::Fill : AdsMode::NoFill;
    return true;
}

// The field is a template argument, so each flag gets a plain function that fits OptionRule::apply
// without one being written by hand. The value is ignored because Step has already refused any
// given to a flag.
template <bool Options::*Field> bool SetFlag(std::string_view, Options& options) {
    options.*Field = true;
    return true;
}

// Copies the text into the options, so nothing there points into argv. An empty path, as in
// "--script=", is refused; whether the path exists is not checked here.
template <std::string Options::*Field> bool SetPath(std::string_view value, Options& options) {
    options.*Field = value;
    return !value.empty();
}

// One row per option. `expects` is also what decides whether Step reads a value at all.
struct OptionRule {
    std::string_view name;
    // What the value must be, for messages; empty for a flag, which takes no value.
    std::string_view expects;
    // Returns false for a bad value and may have written to the options by then.
    bool (*apply)(std::string_view value, Options& options);
};

// Names must be unique, since the lookup stops at the first match. Row order has no meaning beyond
// giving each option its index in `seen`. The ranges quoted here are plain text, to be kept in
// step with the checks in the functions beside them.
constexpr std::array kRules = {
    OptionRule{"--size", "WxH (each side 1 to 16384)", ApplySize},
    OptionRule{"--fullscreen", "", SetFlag<&Options::fullscreen>},
    OptionRule{"--data-dir", "a directory", SetPath<&Options::dataDir>},
    OptionRule{"--seed", "a non-negative 64-bit integer", ApplySeed},
    OptionRule{"--headless", "", SetFlag<&Options::headless>},
    OptionRule{"--frames", "a positive integer", ApplyFrames},
    OptionRule{"--dt", "seconds from 0.001 to 1/3 (such as 0.02 or 1/50)", ApplyDt},
    OptionRule{"--autoplay", "", SetFlag<&Options::autoplay>},
    OptionRule{"--die-at", "a score of 0 or more", ApplyDieAt},
    OptionRule{"--autoplay-from", "a frame number of 1 or more", ApplyAutoplayFrom},
    OptionRule{"--runs", "a positive integer", ApplyRuns},
    OptionRule{"--script", "a file name", SetPath<&Options::scriptPath>},
    OptionRule{"--ads", "fill or nofill", ApplyAds},
    OptionRule{"--settings", "a file name", SetPath<&Options::settingsPath>},
    OptionRule{"--screenshot", "a file name", SetPath<&Options::screenshotPath>},
    OptionRule{"--stats", "", SetFlag<&Options::stats>},
    OptionRule{"--dump-prefs", "", SetFlag<&Options::dumpPrefs>},
    OptionRule{"--version", "", SetFlag<&Options::version>},
    OptionRule{"--help", "", SetFlag<&Options::help>},
};

// Index into kRules, or kRules.size() for an unknown name.
size_t FindSpec(std::string_view name) {
    size_t index = 0;
    while (index < kRules.size() && kRules[index].name != name) {
        ++index;
    }
    return index;
}

// Walks argv, applying each option; returns the first error.
class ArgumentWalker {
public:
    ArgumentWalker(int argc, const char* const* argv) : argc(argc), argv(argv) {}

    // The combination check waits until every argument is read, so "--dt 0.02 --headless" is as
    // good as the other order.
    std::string Run(Options& options) {
        while (next < argc) {
            std::string error = Step(options);
            if (!error.empty()) {
                return error;
            }
        }
        return CheckCombination(options);
    }

private:
    std::string Step(Options& options) {
        const std::string_view argument = argv[next++];
        if (!argument.starts_with("--")) {
            return "hueroll: unexpected argument " + TextFile::Excerpt(argument) + " (see --help)";
        }
        // Only the first '=' separates: "--data-dir=a=b" gives the value "a=b". Without one,
        // `equals` is npos and substr returns the whole argument as the name.
        const size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        const size_t index = FindSpec(name);
        if (index == kRules.size()) {
            return "hueroll: unknown option " + TextFile::Excerpt(name) + " (see --help)";
        }
        const OptionRule& rule = kRules[index];
        // A repeat is an error even with the same value, so no option silently overrides an
        // earlier one.
        if (seen[index]) {
            return "hueroll: " + std::string(name) + " given more than once";
        }
        seen[index] = true;
        const bool inlineValue = equals != std::string_view::npos;
        // An '=' alone is enough to refuse a flag: "--help=" fails although its value is empty.
        if (rule.expects.empty()) {
            return inlineValue ? "hueroll: " + std::string(name) + " takes no value, got " +
                                     TextFile::Excerpt(argument.substr(equals + 1))
                               : Apply(rule, "", options);
        }
        // This form takes the text as it is, so it is the way to pass a value that itself begins
        // with "--".
        if (inlineValue) {
            return Apply(rule, argument.substr(equals + 1), options);
        }
        // A following option means the value was left out.
        if (next >= argc || std::string_view(argv[next]).starts_with("--")) {
            return "hueroll: " + std::string(name) + " needs a value: " + std::string(rule.expects);
        }
        // Consumes the value as well, so the next Step starts at the argument after it. A single
        // dash counts as a value: "--seed -5" gets here and is refused by the seed's own check.
        return Apply(rule, argv[next++], options);
    }

    static std::string Apply(const OptionRule& rule, std::string_view value, Options& options) {
        if (rule.apply(value, options)) {
            return "";
        }
        return "hueroll: " + std::string(rule.name) + " expects " + std::string(rule.expects) +
               ", got " + TextFile::Excerpt(value);
    }

    // Goes by what was typed, not by the values: "--size 540x960" with --headless is refused
    // although it equals the default. Names looked up here must exist in kRules, because an
    // unknown one would index past the end of `seen`.
    std::string CheckCombination(const Options& options) const {
        // An option that would do nothing in the chosen mode is a mistake worth naming.
        for (std::string_view name : {"--screenshot", "--size", "--fullscreen"}) {
            if (options.headless && seen[FindSpec(name)]) {
                return "hueroll: " + std::string(name) +
                       " needs the window; it cannot be used with --headless";
            }
        }
        if (!options.headless && seen[FindSpec("--dt")]) {
            return "hueroll: --dt sets the headless time step; it needs --headless";
        }
        for (std::string_view name : {"--die-at", "--autoplay-from", "--runs"}) {
            if (!options.autoplay && seen[FindSpec(name)]) {
                return "hueroll: " + std::string(name) + " needs --autoplay";
            }
        }
        return "";
    }

    int argc;
    const char* const* argv;
    // Starts past argv[0], the program's name. With no further arguments the walk ends at once
    // without an error.
    int next = 1;
    std::array<bool, kRules.size()> seen{};
};
} // namespace

// --help and --version are ordinary flags here: they do not cut parsing short, so a mistake
// elsewhere on the line is still reported.
CommandLine::ParseResult CommandLine::Parse(int argc, const char* const* argv) {
    ParseResult result;
    result.error = ArgumentWalker(argc, argv).Run(result.options);
    if (!result.Ok()) {
        // Drops what was applied before the error, such as the width 800 from "--size 800xabc".
        result.options = Options{};
    }
    return result;
}

// A raw string, printed with its line breaks and indents exactly as typed. It is not built from
// kRules, so a new option, limit or default has to be entered here too.
std::string CommandLine::HelpText() {
    return R"(usage: hueroll [options]
  (none)                 play in a 540 x 960 window
  --size WxH             window mode only: window size (default 540x960)
  --fullscreen           window mode only: fill the screen
  --data-dir DIR         saved preferences and local service data (default: the user's data dir)
  --seed N               seed the shared random generator
  --headless             no window, GL or audio device; fixed time step; UI laid out, not drawn
  --frames N             stop after N frames
  --dt SECONDS           needs --headless: the time step, from 0.001 to 1/3 (default 1/60;
                         a decimal or a fraction like 1/50)
  --autoplay             a bot plays: taps to start, turns each arrow to the true branch
  --die-at K             needs --autoplay: steer into the bonus road once the run's score is K
  --autoplay-from N      needs --autoplay: the bot acts from frame N on (default 1)
  --runs R               needs --autoplay: start at most R runs in all (default 1), from the
                         home screen or by trying again on the game-over screen
  --script FILE          frame-stamped input actions (below)
  --ads fill|nofill      local ad service behaviour (default fill)
  --settings FILE        the account settings of the build (ad units, leaderboard id, the
                         store, privacy and social addresses, the promo code forms);
                         default: the settings file shipped with the game
  --screenshot FILE      window mode only: after the last frame save a PNG of it and exit
  --stats                at exit print "key: value" lines
  --dump-prefs           at exit print every saved preference as key=value, sorted by key
  --version              print the version and exit
  --help                 print this text and exit
A value follows its option as the next argument or after '=' (--seed 7, --seed=7).

Input script: one action a line, FRAME ACTION [ARGS]; '#' starts a comment.
  FRAME tap [X Y]        pointer down in FRAME and up in the next, at X, Y: fractions of the
                         window from the left and from the top (default 0.5 0.5)
  FRAME back             back key pressed in FRAME
  FRAME click C.Op       press and release on the active control bound to operation C.Op
  FRAME enter C.Op TEXT  put TEXT (the rest of the line, verbatim, '#' included) into the
                         input field whose end-of-edit listener is C.Op, then end the edit
  FRAME ad complete      the full-screen ad being shown ends watched
  FRAME ad close         the full-screen ad being shown is closed early
)";
}

// Has no line break at its end, while the help text does.
std::string CommandLine::VersionText() {
    return std::string("hueroll ") + HUEROLL_VERSION;
}
