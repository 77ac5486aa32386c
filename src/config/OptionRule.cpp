/*
 * Holds the table of options and the functions that turn a value's text into fields of Options. A
 * caller finds a rule by name, sees from `expects` whether it takes a value, and calls `apply`,
 * which returns false for a value it refuses. Some of these functions write their field before
 * judging it, so the options count only when no rule has refused; CommandLine::Parse resets them
 * otherwise.
 */
#include "config/OptionRule.h"

#include <array>
#include <charconv>
#include <cmath>

namespace {
// Whole of `text` as a T, digits only (a leading '-' only for signed T).
template <typename T> std::optional<T> ParseInteger(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [next, error] = std::from_chars(text.data(), end, value);
    // from_chars skips no blanks, takes no '+' and stops at the first character that does not fit,
    // so "+7", " 7" and "7x" all fail, as does a number too large for T.
    if (text.empty() || error != std::errc{} || next != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> ParseDecimal(std::string_view text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    // The fixed format leaves an exponent unread, so "1e-2" stops at the 'e' and is refused.
    const auto [next, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    // from_chars also reads "inf" and "nan", which isfinite turns away.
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
    // "1/50" gives 1.0 / 50.0 = 0.02. In "1/2/3" the bottom is "2/3", which is no decimal, so the
    // whole is refused.
    const std::optional<double> top = ParseDecimal(text.substr(0, slash));
    const std::optional<double> bottom = ParseDecimal(text.substr(slash + 1));
    // Rules out a division by zero. A negative top passes here and fails ApplyDt's lower bound.
    if (!top || !bottom || *bottom <= 0.0) {
        return std::nullopt;
    }
    return *top / *bottom;
}

bool ParseSide(std::string_view text, int& side) {
    const std::optional<int> value = ParseInteger<int>(text);
    if (!value || *value < 1 || *value > Options::kMaxWindowSide) {
        return false;
    }
    side = *value;
    return true;
}

bool ApplySize(std::string_view value, Options& options) {
    // "800x600" splits at index 3 into "800" and "600". A second 'x' falls into the height and
    // makes it fail.
    const size_t x = value.find('x');
    return x != std::string_view::npos && ParseSide(value.substr(0, x), options.windowWidth) &&
           ParseSide(value.substr(x + 1), options.windowHeight);
}

bool ApplyFrameRate(std::string_view value, Options& options) {
    const std::optional<int> rate = ParseInteger<int>(value);
    // 0 stands for text that is no number; it lies outside the range, so one test covers both
    // cases.
    options.frameRate = rate.value_or(0);
    return options.frameRate >= 1 && options.frameRate <= 1000;
}

bool ApplySeed(std::string_view value, Options& options) {
    options.seed = ParseInteger<uint64_t>(value);
    // Any number will do, 0 included, so only a failed parse counts as a refusal.
    return options.seed.has_value();
}

bool ApplyFrames(std::string_view value, Options& options) {
    options.frames = ParseInteger<int64_t>(value);
    return options.frames && *options.frames > 0;
}

// The engine steps in float seconds and clamps a step to 1/3 s; below a millisecond a step
// is too small to move a run along.
constexpr double kMinDt = 0.001;
// Computed just as ParseSeconds computes "1/3", so that spelling meets the limit exactly and is
// accepted.
constexpr double kMaxDt = 1.0 / 3.0;

bool ApplyDt(std::string_view value, Options& options) {
    const std::optional<double> seconds = ParseSeconds(value);
    if (!seconds || *seconds < kMinDt || *seconds > kMaxDt) {
        return false;
    }
    options.dt = *seconds;
    return true;
}

bool ApplyDieAt(std::string_view value, Options& options) {
    // 0 is a valid score, so failure is kept as an empty optional and not as a number.
    options.dieAt = ParseInteger<int>(value);
    return options.dieAt && *options.dieAt >= 0;
}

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

bool ApplyAds(std::string_view value, Options& options) {
    if (value != "fill" && value != "nofill") {
        return false;
    }
    // The match above is exact, so "Fill" has already been refused.
    options.ads = value == "fill" ? AdsMode::Fill : AdsMode::NoFill;
    return true;
}

// An address that goes to libcurl as it stands: http or https, nothing blank or unprintable.
bool ApplyServer(std::string_view value, Options& options) {
    const bool scheme = value.starts_with("http://") || value.starts_with("https://");
    for (const char c : value) {
        // Where char is signed, bytes from 0x80 up are negative and are refused here too.
        if (c <= ' ' || c == 0x7f) {
            return false;
        }
    }
    options.server = value;
    return scheme && value.size() > value.find("//") + 2;
}

// With the field as a template argument, each flag gets a plain function that fits the table.
template <bool Options::*Field> bool SetFlag(std::string_view, Options& options) {
    options.*Field = true;
    return true;
}

// An empty path field means "not given", so "--script=" is refused and not taken as the default.
template <std::string Options::*Field> bool SetPath(std::string_view value, Options& options) {
    options.*Field = value;
    return !value.empty();
}

// The order is free, but names must be unique, as the search stops at the first match. `expects`
// also ends the messages about a missing or refused value, so it has to read well there.
constexpr std::array kRules = {
    OptionRule{"--size", "WxH (each side 1 to 4096)", ApplySize},
    OptionRule{"--fullscreen", "", SetFlag<&Options::fullscreen>},
    OptionRule{"--frame-rate", "frames a second from 1 to 1000", ApplyFrameRate},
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
    OptionRule{"--server", "an http:// or https:// address", ApplyServer},
    OptionRule{"--stats", "", SetFlag<&Options::stats>},
    OptionRule{"--dump-prefs", "", SetFlag<&Options::dumpPrefs>},
    OptionRule{"--record", "a file name", SetPath<&Options::recordPath>},
    OptionRule{"--verify", "a file name", SetPath<&Options::verifyPath>},
    OptionRule{"--replay", "a file name", SetPath<&Options::replayPath>},
    OptionRule{"--version", "", SetFlag<&Options::version>},
    OptionRule{"--help", "", SetFlag<&Options::help>},
};

} // namespace

// The table lives as long as the program, so the span stays valid.
std::span<const OptionRule> OptionRules() {
    return kRules;
}

// Returns the table's size for an unknown name, which callers must test before indexing. Names
// match in full, dashes included: "--stat" does not find "--stats".
size_t FindOption(std::string_view name) {
    size_t index = 0;
    while (index < kRules.size() && kRules[index].name != name) {
        ++index;
    }
    return index;
}
