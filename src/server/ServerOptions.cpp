/*
 * Turns the command line into a ServerOptions. Parse fills in the defaults that depend on the
 * machine, then walks the arguments, handling the flags itself and passing each name with its
 * value to Apply. Apply stores paths and text as given and sends numbers through Numeric or Rate,
 * which check the range. The first failure ends the parse with one line in `error`.
 */
#include "server/ServerOptions.h"

#include <charconv>
#include <cstdlib>
#include <thread>

namespace {

// Accepts the text just when all of it is a number in [low, high]: "80x", " 80", "+80" and an
// overflowing number are refused. `value` is left alone on failure, so a default survives.
template <typename Number>
bool ParseNumber(std::string_view text, Number& value, Number low, Number high) {
    Number parsed{};
    const auto [at, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc{} || at != text.data() + text.size() || parsed < low || parsed > high) {
        return false;
    }
    value = parsed;
    return true;
}

// An empty variable counts as unset. With HOME=/home/u and no XDG_DATA_HOME this gives
// /home/u/.local/share/hueroll-server; with neither, a folder under the current directory.
std::filesystem::path DefaultData() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) {
        return std::filesystem::path(xdg) / "hueroll-server";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local/share/hueroll-server";
}

// A whole number option: false with `error` set when it is not one in [low, high].
bool Numeric(const std::string& name, const std::string& text, int low, int high, int& value,
             std::string& error) {
    if (!ParseNumber(text, value, low, high)) {
        error = name + " takes a whole number from " + std::to_string(low) + " to " +
                std::to_string(high);
        return false;
    }
    return true;
}

// Rates are whole numbers on the command line but doubles in the limits, hence the detour through
// an int. Zero is let through, as the usage text gives it a meaning.
bool Rate(const std::string& name, const std::string& text, double& value, std::string& error) {
    int number = 0;
    if (!Numeric(name, text, 0, 1000000, number, error)) {
        return false;
    }
    value = number;
    return true;
}

// One option with its value: false with `error` set when it is unknown or its value is bad.
bool Apply(ServerOptions& options, const std::string& name, const std::string& value,
           std::string& error) {
    // Wider than the port field, so the range is checked before narrowing: 70000 is refused here,
    // where a uint16_t would have wrapped it to 4464.
    int port = 0;
    if (name == "--host") {
        options.http.host = value;
    } else if (name == "--port") {
        if (!Numeric(name, value, 0, 65535, port, error)) {
            return false;
        }
        options.http.port = static_cast<uint16_t>(port);
    } else if (name == "--web") {
        options.web = value;
    } else if (name == "--data") {
        options.data = value;
    } else if (name == "--database") {
        options.database = value;
    } else if (name == "--settings") {
        options.settings = value;
    } else if (name == "--verifiers") {
        return Numeric(name, value, 1, 256, options.verifiers, error);
    } else if (name == "--threads") {
        return Numeric(name, value, 1, 1024, options.http.handlerThreads, error);
    } else if (name == "--verify-seconds") {
        return Numeric(name, value, 1, 3600, options.verifySeconds, error);
    } else if (name == "--requests-per-minute") {
        // These three set the rates; the burst sizes keep the values that LeaderboardApi::Limits
        // starts with.
        return Rate(name, value, options.limits.requestsPerAddress, error);
    } else if (name == "--players-per-minute") {
        return Rate(name, value, options.limits.playersPerAddress, error);
    } else if (name == "--scores-per-minute") {
        return Rate(name, value, options.limits.scoresPerPlayer, error);
    } else {
        error = "unknown option " + name + " (see --help)";
        return false;
    }
    return true;
}

} // namespace

const char* ServerOptions::Usage() {
    // Plain text, tied to nothing: a default changed in the structs, such as the 20 of
    // verifySeconds, has to be changed here by hand.
    return R"(usage: hueroll-server [options]
  --web DIR                 serve the web build's shipped files (build/web/site)
  --host ADDRESS            address to listen on (default 127.0.0.1: this machine only)
  --port N                  port (default 8080; 0 picks a free one)
  --data DIR                folder of the embedded SQLite store
                            (default $XDG_DATA_HOME/hueroll-server)
  --database URL            postgresql://user@host:port/name instead of SQLite
  --settings FILE           the build's settings file the runs were played with
  --verifiers N             verifier processes (default: one per core)
  --threads N               request handler threads (default 32)
  --verify-seconds N        wall-clock time one run may take to verify (default 20)
  --requests-per-minute N   API requests per address (default 1200, burst 200; 0: no limit)
  --players-per-minute N    new players per address (default 10, burst 20; 0: no limit)
  --scores-per-minute N     scores per player (default 20, burst 10; 0: no limit)
)";
}

std::optional<ServerOptions> ServerOptions::Parse(int argc, char** argv, std::string& error) {
    ServerOptions options;
    // Defaults go in before the loop so that an option given replaces them; given twice, the later
    // one wins.
    options.data = DefaultData();
    options.settings = HUEROLL_DEFAULT_SETTINGS;
    // hardware_concurrency may return 0 when the core count is unknown, and the pool needs at
    // least one verifier.
    options.verifiers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        // Parsing goes on after a flag, so a bad argument later in the line still fails the whole
        // parse, help or not.
        if (name == "--help" || name == "-h") {
            options.help = true;
            continue;
        }
        if (name == "--verify-worker") {
            options.verifyWorker = true;
            continue;
        }
        // Whatever is not a flag needs a value after it. A trailing "--port" is told it needs one,
        // a trailing "foo" is called unexpected, while "foo bar" reaches Apply as an unknown
        // option.
        if (i + 1 >= argc) {
            error =
                name.starts_with("--") ? name + " needs a value" : "unexpected argument " + name;
            return std::nullopt;
        }
        // The increment consumes the value, whatever it looks like: "--web --help" names a folder
        // called --help.
        if (!Apply(options, name, argv[++i], error)) {
            return std::nullopt;
        }
    }
    return options;
}
