/*
 * Holds the table of runs and turns one of its rows into a prepared data folder and a command
 * line. Saved values go into the folder's store and script lines into a file there, both complete
 * before the arguments are returned, so the caller can start the game at once.
 */
#include "support/ReplayRuns.h"

#include "store/SqlitePrefs.h"

#include <fstream>

const std::vector<ReplayRun>& ReplayRuns() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const std::vector<ReplayRun> runs = {
        {"first-corner", "--autoplay --seed 1 --die-at 1", {}, {}},
        {"score-9", "--autoplay --seed 6 --die-at 9", {}, {}},
        {"score-20", "--autoplay --seed 11 --die-at 20", {}, {}},
        {"two-runs", "--autoplay --seed 2 --die-at 4 --runs 2", {}, {}},
        {"continue",
         "--autoplay --seed 3 --die-at 5",
         {"880 click LostScript.ShowRewardedAd", "890 ad complete"},
         {}},
        {"pause",
         "--autoplay --seed 6 --die-at 9",
         {"300 click InGameScript.Pause", "420 click PauseScript.UnPause"},
         {}},
        {"sphere", "--autoplay --seed 9 --die-at 4", {}, {{"Skin", 3}}},
        // The shipped settings' first form of the code, then a text that is none, before the
        // shop is closed (which reloads the scene) and the bot starts the run.
        {"promo-code",
         "--autoplay --seed 4 --die-at 3 --autoplay-from 150",
         {"20 click StartGameScript.DisplayText", "40 enter CodeField.SubmitName GLASSRUN500",
          "50 enter CodeField.SubmitName nope", "60 click StartGameScript.CloseSkins"},
         {}},
        {"doubling-skin", "--autoplay --seed 8 --die-at 6", {}, {{"Skin", 7}, {"paid5", 1}}},
        {"no-fill",
         "--autoplay --seed 5 --die-at 3 --ads nofill",
         {},
         {{"best", 40}, {"coins", 77}}},
    };
    return runs;
}

std::string PrepareReplayRun(const ReplayRun& run, const std::filesystem::path& dir,
                             const std::filesystem::path& replay, int frames) {
    std::filesystem::create_directories(dir);
    // With nothing saved no store is opened, and the game makes its own. Otherwise this scope
    // closes the store before the game opens the same folder.
    if (!run.saved.empty()) {
        SqlitePrefs prefs(dir);
        for (const auto& [key, value] : run.saved) {
            prefs.SetInt(key, value);
        }
        prefs.Flush();
    }
    // For "score-9" and 3000 frames this begins "--autoplay --seed 6 --die-at 9 --frames 3000",
    // followed by the two paths.
    std::string args = run.args + " --frames " + std::to_string(frames) + " --data-dir " +
                       dir.string() + " --record " + replay.string();
    if (!run.script.empty()) {
        const auto script = dir / "script.txt";
        // The stream is closed at the end of this block, so the whole script is on file before the
        // game reads it.
        std::ofstream out(script);
        for (const auto& line : run.script) {
            out << line << "\n";
        }
        args += " --script " + script.string();
    }
    return args;
}
