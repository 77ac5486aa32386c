/*
 * Checks the command-line parser against two tables, calling it directly without starting the
 * game. A good argument list must turn default options into exactly those its row describes, and a
 * bad one must give the exact error line written beside it. Both tables pass through ParseArgs,
 * which supplies the program name, and Joined labels the row in a failure. A last test ties the
 * help text to the parser by looking up the options it lists in both.
 */
#include "config/CommandLine.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

// Readable failures for whole-Options comparisons.
void PrintTo(const Options& o, std::ostream* out) {
    *out << "{size " << o.windowWidth << "x" << o.windowHeight << " fullscreen " << o.fullscreen
         << " dataDir '" << o.dataDir << "' seed " << (o.seed ? std::to_string(*o.seed) : "-")
         << " headless " << o.headless << " frames " << (o.frames ? std::to_string(*o.frames) : "-")
         << " dt " << o.dt << " autoplay " << o.autoplay << " dieAt "
         << (o.dieAt ? std::to_string(*o.dieAt) : "-") << " autoplayFrom " << o.autoplayFrom
         << " runs " << o.runs << " script '" << o.scriptPath << "' ads "
         << (o.ads == AdsMode::Fill ? "fill" : "nofill") << " settings '" << o.settingsPath
         << "' screenshot '" << o.screenshotPath << "' server '" << o.server << "' stats "
         << o.stats << " dumpPrefs " << o.dumpPrefs << " version " << o.version << " help "
         << o.help << "}";
}

namespace {
// Puts a program name in front, since a real argv starts with one. Unlike a real argv, the array
// has no null entry after the last argument, so the parser must stop by the count it is given.
CommandLine::ParseResult ParseArgs(const std::vector<const char*>& args) {
    std::vector<const char*> argv{"hueroll"};
    argv.insert(argv.end(), args.begin(), args.end());
    return CommandLine::Parse(static_cast<int>(argv.size()), argv.data());
}

std::string Joined(const std::vector<const char*>& args) {
    std::string text;
    for (const char* arg : args) {
        // Brackets keep blanks and empty arguments visible: "--script" and "in put.txt" become
        // "[--script] [in put.txt]". An empty list gives an empty label.
        text += std::string(text.empty() ? "" : " ") + "[" + arg + "]";
    }
    return text;
}

// One accepted command line. The arguments leave out the program name, and the function names only
// what differs from the defaults.
struct GoodCase {
    std::vector<const char*> args;
    // Turns default options into the expected ones.
    std::function<void(Options&)> expect;
};

// Options are compared whole, so a row fails both when its option is not set and when some other
// field changes with it.
TEST(CommandLineTest, GoodCommandLinesSetExactlyTheirOptions) {
    // The first row is the empty command line, which must leave the defaults alone. Most options
    // appear as two arguments in some rows and as one with '=' in others, because both forms are
    // accepted. The largest seed, 18446744073709551615, and the largest frame count,
    // 9223372036854775807, are the last values their 64-bit types hold.
    const GoodCase cases[] = {
        {{}, [](Options&) {}},
        {{"--size", "720x1280"},
         [](Options& o) {
             o.windowWidth = 720;
             o.windowHeight = 1280;
         }},
        {{"--size=1x4096"},
         [](Options& o) {
             // The smallest and the largest side in one row; 0 and 4097 are refused in the other
             // table.
             o.windowWidth = 1;
             o.windowHeight = 4096;
         }},
        {{"--fullscreen", "--data-dir", "/tmp/hue roll"},
         [](Options& o) {
             // An argument arrives already split, so the blank belongs to the path and must
             // survive.
             o.fullscreen = true;
             o.dataDir = "/tmp/hue roll";
         }},
        {{"--frame-rate", "120"}, [](Options& o) { o.frameRate = 120; }},
        {{"--seed", "0"}, [](Options& o) { o.seed = 0; }},
        {{"--seed=18446744073709551615"}, [](Options& o) { o.seed = UINT64_MAX; }},
        {{"--headless", "--frames", "600", "--stats", "--dump-prefs"},
         [](Options& o) {
             o.headless = true;
             o.frames = 600;
             o.stats = true;
             o.dumpPrefs = true;
         }},
        {{"--frames=9223372036854775807"}, [](Options& o) { o.frames = INT64_MAX; }},
        {{"--headless", "--dt", "0.25"},
         [](Options& o) {
             o.headless = true;
             o.dt = 0.25;
         }},
        {{"--dt=1/50", "--headless"},
         [](Options& o) {
             // The fraction is divided as doubles and compared exactly. Here --dt also comes
             // before the --headless it depends on, so that dependency can only be judged once the
             // whole line has been read.
             o.headless = true;
             o.dt = 1.0 / 50.0;
         }},
        // Both ends of the range.
        {{"--headless", "--dt", "1/3"},
         [](Options& o) {
             // The upper end has no exact decimal form, which is why the fraction form matters: a
             // rounded 0.333 would not equal this value.
             o.headless = true;
             o.dt = 1.0 / 3.0;
         }},
        {{"--headless", "--dt", "0.001"},
         [](Options& o) {
             // The lower end is included, while 0.0009 is refused.
             o.headless = true;
             o.dt = 0.001;
         }},
        {{"--autoplay", "--die-at", "0", "--autoplay-from=120", "--runs", "3"},
         [](Options& o) {
             o.autoplay = true;
             // Zero is a real score to die at and must differ from an option that was not given,
             // so the field is optional rather than marked by a special number.
             o.dieAt = 0;
             o.autoplayFrom = 120;
             o.runs = 3;
         }},
        {{"--die-at", "12", "--autoplay"},
         [](Options& o) {
             // The dependent option comes first again: --die-at is accepted although --autoplay
             // only follows it.
             o.autoplay = true;
             o.dieAt = 12;
         }},
        {{"--ads", "nofill"}, [](Options& o) { o.ads = AdsMode::NoFill; }},
        {{"--ads=fill"}, [](Options&) {}},
        {{"--script", "in put.txt", "--settings", "my.settings"},
         [](Options& o) {
             o.scriptPath = "in put.txt";
             o.settingsPath = "my.settings";
         }},
        // Only the '=' form can carry a value that looks like an option.
        {{"--script=--odd", "--screenshot=a=b.png"},
         [](Options& o) {
             // As a separate argument, "--odd" would be read as the next option and leave --script
             // without a value.
             o.scriptPath = "--odd";
             // Only the first '=' separates name from value, so "a=b.png" stays whole.
             o.screenshotPath = "a=b.png";
         }},
        {{"--screenshot", "shot.png", "--frames", "3"},
         [](Options& o) {
             o.screenshotPath = "shot.png";
             o.frames = 3;
         }},
        {{"--server", "http://127.0.0.1:8080"},
         [](Options& o) { o.server = "http://127.0.0.1:8080"; }},
        {{"--server=https://scores.example/"},
         [](Options& o) { o.server = "https://scores.example/"; }},
        {{"--version", "--help"},
         [](Options& o) {
             // Asking for both is no error; the parser just records the two flags, and the choice
             // between them is left to its caller.
             o.version = true;
             o.help = true;
         }},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(Joined(c.args));
        const CommandLine::ParseResult result = ParseArgs(c.args);
        // Checked without stopping, so the options are still compared and the remaining rows still
        // run after a failure.
        EXPECT_TRUE(result.Ok()) << result.error;
        // Starts afresh for each row, so nothing set by an earlier row can leak into this
        // expectation.
        Options expected;
        c.expect(expected);
        EXPECT_EQ(result.options, expected);
    }
}

struct BadCase {
    std::vector<const char*> args;
    // The complete line, with the "hueroll: " prefix and without a newline at the end.
    const char* error;
};

TEST(CommandLineTest, BadCommandLinesGiveOneLineNamingTheArgument) {
    // Number limits are tried one step past the end: 4097 for a side, 9223372036854775808 for
    // frames, 18446744073709551616 for the seed and 2147483648 for the score. A following argument
    // that starts with two dashes is not taken as a value, so "--seed --headless" lacks one, while
    // "-1" is taken and then refused as negative. Quoted values come back escaped, and a very long
    // one is cut and followed by dots. An unknown option is named without its "=3" part.
    const BadCase cases[] = {
        {{"--no-such-flag"}, "hueroll: unknown option '--no-such-flag' (see --help)"},
        {{"--no-such-flag=3"}, "hueroll: unknown option '--no-such-flag' (see --help)"},
        {{"-h"}, "hueroll: unexpected argument '-h' (see --help)"},
        {{"--headless", "600"}, "hueroll: unexpected argument '600' (see --help)"},
        {{"--size", "12"}, "hueroll: --size expects WxH (each side 1 to 4096), got '12'"},
        {{"--size", "0x960"}, "hueroll: --size expects WxH (each side 1 to 4096), got '0x960'"},
        {{"--size=540x4097"}, "hueroll: --size expects WxH (each side 1 to 4096), got '540x4097'"},
        {{"--size", "16384x16384"},
         "hueroll: --size expects WxH (each side 1 to 4096), got '16384x16384'"},
        {{"--size", "540x"}, "hueroll: --size expects WxH (each side 1 to 4096), got '540x'"},
        {{"--size", "540x960x2"},
         "hueroll: --size expects WxH (each side 1 to 4096), got '540x960x2'"},
        {{"--size"}, "hueroll: --size needs a value: WxH (each side 1 to 4096)"},
        {{"--frames", "abc"}, "hueroll: --frames expects a positive integer, got 'abc'"},
        {{"--frames", "0"}, "hueroll: --frames expects a positive integer, got '0'"},
        {{"--frames", "12.5"}, "hueroll: --frames expects a positive integer, got '12.5'"},
        {{"--frames=9223372036854775808"},
         "hueroll: --frames expects a positive integer, got '9223372036854775808'"},
        {{"--frames"}, "hueroll: --frames needs a value: a positive integer"},
        {{"--seed", "--headless"}, "hueroll: --seed needs a value: a non-negative 64-bit integer"},
        {{"--seed", "-1"}, "hueroll: --seed expects a non-negative 64-bit integer, got '-1'"},
        {{"--seed=18446744073709551616"},
         "hueroll: --seed expects a non-negative 64-bit integer, got '18446744073709551616'"},
        {{"--dt", "0"},
         "hueroll: --dt expects seconds from 0.001 to 1/3 (such as 0.02 or 1/50), got '0'"},
        // Would be 0 as a float step, or a step the engine clamps without a word.
        {{"--dt", "0.0000000000000000000000000000000000000000000001"},
         "hueroll: --dt expects seconds from 0.001 to 1/3 (such as 0.02 or 1/50), got "
         "'0.00000000000000000000000000000000000000'..."},
        {{"--dt", "0.0009"},
         "hueroll: --dt expects seconds from 0.001 to 1/3 (such as 0.02 or 1/50), got '0.0009'"},
        {{"--dt", "0.34"},
         "hueroll: --dt expects seconds from 0.001 to 1/3 (such as 0.02 or 1/50), got '0.34'"},
        {{"--dt", "1.5"},
         "hueroll: --dt expects seconds from 0.001 to 1/3 (such as 0.02 or 1/50), got '1.5'"},
        {{"--dt", "1/0"},
         "hueroll: --dt expects seconds from 0.001 to 1/3 (such as 0.02 or 1/50), got '1/0'"},
        {{"--dt", "nan"},
         "hueroll: --dt expects seconds from 0.001 to 1/3 (such as 0.02 or 1/50), got 'nan'"},
        // Options that would do nothing in the chosen mode.
        {{"--dt", "0.02"}, "hueroll: --dt sets the headless time step; it needs --headless"},
        {{"--headless", "--size", "720x1280"},
         "hueroll: --size needs the window; it cannot be used with --headless"},
        {{"--fullscreen", "--headless"},
         "hueroll: --fullscreen needs the window; it cannot be used with --headless"},
        {{"--headless", "--frame-rate", "120"},
         "hueroll: --frame-rate needs the window; it cannot be used with --headless"},
        {{"--frame-rate", "0"},
         "hueroll: --frame-rate expects frames a second from 1 to 1000, got '0'"},
        // What is quoted back is short and cannot reach the terminal as control bytes.
        {{"--seed", "7\x1b[2J\x07"},
         "hueroll: --seed expects a non-negative 64-bit integer, got '7\\x1b[2J\\x07'"},
        {{"--ads=it's\tx"}, "hueroll: --ads expects fill or nofill, got 'it\\'s\\tx'"},
        {{"--ads", "maybe"}, "hueroll: --ads expects fill or nofill, got 'maybe'"},
        // Only web addresses reach libcurl, and nothing that would split a request line.
        {{"--server", "file:///etc/passwd"},
         "hueroll: --server expects an http:// or https:// address, got 'file:///etc/passwd'"},
        {{"--server", "http://"},
         "hueroll: --server expects an http:// or https:// address, got 'http://'"},
        {{"--server", "http://a b"},
         "hueroll: --server expects an http:// or https:// address, got 'http://a b'"},
        {{"--headless=yes"}, "hueroll: --headless takes no value, got 'yes'"},
        {{"--script="}, "hueroll: --script expects a file name, got ''"},
        {{"--data-dir"}, "hueroll: --data-dir needs a value: a directory"},
        {{"--headless", "--screenshot", "a.png"},
         "hueroll: --screenshot needs the window; it cannot be used with --headless"},
        {{"--die-at", "5"}, "hueroll: --die-at needs --autoplay"},
        {{"--autoplay-from", "30"}, "hueroll: --autoplay-from needs --autoplay"},
        {{"--runs", "2"}, "hueroll: --runs needs --autoplay"},
        {{"--autoplay", "--die-at", "-1"},
         "hueroll: --die-at expects a score of 0 or more, got '-1'"},
        {{"--autoplay", "--die-at", "2147483648"},
         "hueroll: --die-at expects a score of 0 or more, got '2147483648'"},
        {{"--autoplay", "--autoplay-from", "0"},
         "hueroll: --autoplay-from expects a frame number of 1 or more, got '0'"},
        {{"--autoplay", "--runs", "0"}, "hueroll: --runs expects a positive integer, got '0'"},
        {{"--seed", "1", "--seed=2"}, "hueroll: --seed given more than once"},
        {{"--headless", "--headless"}, "hueroll: --headless given more than once"},
        // The first bad argument is the one reported.
        {{"--frames", "x", "--bogus"}, "hueroll: --frames expects a positive integer, got 'x'"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(Joined(c.args));
        const CommandLine::ParseResult result = ParseArgs(c.args);
        EXPECT_FALSE(result.Ok());
        // Exact text, because users and scripts see this line; a change in wording has to be made
        // here too.
        EXPECT_EQ(result.error, c.error);
        // The comparison above already fixes the text, so this guards the table itself against an
        // expected line that contains a newline.
        EXPECT_EQ(result.error.find('\n'), std::string::npos);
    }
}

TEST(CommandLineTest, HelpListsEveryOptionAndItsTokensParse) {
    const std::string help = CommandLine::HelpText();
    // A new option has to be added here by hand, as the list is not drawn from the parser.
    const char* const options[] = {
        "--size",          "--fullscreen", "--data-dir", "--seed",     "--headless",
        "--frames",        "--dt",         "--autoplay", "--die-at",   "--runs",
        "--autoplay-from", "--script",     "--ads",      "--settings", "--screenshot",
        "--stats",         "--dump-prefs", "--version",  "--help",     "--frame-rate",
    };
    for (const char* option : options) {
        // The blanks on both sides pin a whole entry in the listing. Without the last one,
        // "--autoplay" would also be found inside "--autoplay-from".
        EXPECT_NE(help.find(std::string("  ") + option + " "), std::string::npos) << option;
        const CommandLine::ParseResult result = ParseArgs({option});
        // Given alone, many of these still fail: --size lacks its value and --runs needs
        // --autoplay. Only the unknown-option error would show that the help names something the
        // parser does not know.
        EXPECT_EQ(result.error.find("unknown option"), std::string::npos) << result.error;
    }
    // The value letter is part of the search text, so it finds the option's own entry and not a
    // mention elsewhere.
    for (const char* needsBot : {"--die-at K", "--autoplay-from N", "--runs R"}) {
        const size_t line = help.find(needsBot);
        // Must stop the test here, since substr throws when it is given a position that was not
        // found.
        ASSERT_NE(line, std::string::npos) << needsBot;
        // Cuts the text from the option to the end of its line, so the note has to stand on that
        // same line. A note on a neighbouring entry does not count.
        EXPECT_NE(help.substr(line, help.find('\n', line) - line).find("needs --autoplay"),
                  std::string::npos)
            << needsBot;
    }
    // The script actions are documented in the help as well; they are searched for anywhere in it,
    // with no set place or order.
    for (const char* action : {"tap [X Y]", "back", "click", "enter", "ad complete", "ad close"}) {
        EXPECT_NE(help.find(action), std::string::npos) << action;
    }
}
} // namespace
