/*
 * Offers the command line to the rest of the program as three calls: one fills an Options from
 * argv, the others return the help and version texts. Parsing is left to an ArgumentWalker made
 * for that one call, which writes into the result's options and hands back the error line. Nothing
 * is printed here; main chooses the stream and the exit code.
 */
#include "config/CommandLine.h"

#include "config/ArgumentWalker.h"

// The arguments "--size 800x600 --stats" give windowWidth 800, windowHeight 600, stats true and no
// error. With no arguments the options keep their defaults, which is also a success.
CommandLine::ParseResult CommandLine::Parse(int argc, const char* const* argv) {
    ParseResult result;
    result.error = ArgumentWalker(argc, argv).Run(result.options);
    // The walker writes fields as it goes: with "--stats --size 800x0", stats is true and the
    // width 800 by the time the height is refused. Resetting keeps a half-applied set from leaving
    // this function.
    if (!result.Ok()) {
        result.options = Options{};
    }
    return result;
}

// Ends with a line break of its own, so main prints it as it stands; the version text has none and
// main adds it.
std::string CommandLine::HelpText() {
    // The ranges and defaults below are typed by hand. They repeat Options' initial values,
    // kMaxWindowSide, kMinDt, kMaxDt and the limits in the rules, so a change there needs the same
    // change here.
    return R"(usage: hueroll [options]
  (none)                 play in a 540 x 960 window
  --size WxH             window mode only: window size, each side 1 to 4096 (default 540x960)
  --fullscreen           window mode only: fill the screen
  --frame-rate N         window mode only: pace the window at N frames a second, 1 to 1000
                         (default: the game's own, 60); the simulation keeps its 1/60 s steps
  --data-dir DIR         saved preferences and local service data (default: the user's data dir)
  --seed N               seed the shared random generator
  --headless             no window, GL or audio device; fixed time step; UI laid out, not drawn
  --frames N             stop after N frames (simulation steps of 1/60 s in a window)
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
  --server URL           the leaderboard server (http://host:port): sign in, send the best
                         runs' replays, show the world board (default: the device's own board)
  --stats                at exit print "key: value" lines
  --dump-prefs           at exit print every saved preference as key=value, sorted by key
  --record FILE          at exit write the replay of the session's last run to FILE
  --verify FILE          replay a run headless and print its claims and results; exit 0
                         when they agree, 1 when not, 2 when the file is malformed
  --replay FILE          window mode only: watch a recorded run (changes no saved value)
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

std::string CommandLine::VersionText() {
    // The std::string comes first because two plain character arrays cannot be joined with +.
    return std::string("hueroll ") + HUEROLL_VERSION;
}
