#pragma once
#include <cstdint>
#include <optional>
#include <string>

enum class AdsMode { Fill, NoFill };

// Every option of the command line, with its default. Paths are kept as given; an empty
// dataDir or settingsPath means the default, resolved by the caller.
struct Options {
    // A side's pixels: a window of 4096 x 4096 already needs some 200 MB of buffers.
    static constexpr int kMaxWindowSide = 4096;

    int windowWidth = 540;
    int windowHeight = 960;
    bool fullscreen = false;
    // Window mode: frames a second the window is paced at; 0: the game's own target.
    int frameRate = 0;
    std::string dataDir;
    std::optional<uint64_t> seed;
    bool headless = false;
    std::optional<int64_t> frames;
    // Headless fixed time step, seconds.
    double dt = 1.0 / 60.0;
    bool autoplay = false;
    // Score at which the bot steers into the bonus road; none: it never does.
    std::optional<int> dieAt;
    // First frame the bot acts in.
    int64_t autoplayFrom = 1;
    // Runs the bot starts in all.
    int runs = 1;
    std::string scriptPath;
    AdsMode ads = AdsMode::Fill;
    std::string settingsPath;
    std::string screenshotPath;
    // The leaderboard server, "http://host:port"; empty: the device's own board.
    std::string server;
    bool stats = false;
    bool dumpPrefs = false;
    // At exit, the replay of the session's last run goes here.
    std::string recordPath;
    // A replay to check headless, or to watch in the window.
    std::string verifyPath;
    std::string replayPath;
    bool version = false;
    bool help = false;

    bool operator==(const Options&) const = default;
};

class CommandLine {
public:
    // Either options (error empty) or one line naming the bad argument.
    struct ParseResult {
        Options options;
        std::string error;
        bool Ok() const { return error.empty(); }
    };

    // Accepts `--opt value` and `--opt=value`; argv[0] is the program name.
    static ParseResult Parse(int argc, const char* const* argv);
    static std::string HelpText();
    static std::string VersionText();
};
