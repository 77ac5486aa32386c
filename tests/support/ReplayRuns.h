#pragma once
// A table of recorded runs that every build's replays must reproduce: seeds, deaths at several
// scores, two runs in one session, a continue after a rewarded video, a pause, several skins,
// a promo code entered before the run.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

struct ReplayRun {
    std::string name;
    // Game options besides the mode, the data folder and --record.
    std::string args;
    // Input script lines, or none.
    std::vector<std::string> script;
    // Saved values the data folder starts with.
    std::vector<std::pair<std::string, int>> saved;
};

const std::vector<ReplayRun>& ReplayRuns();

// Prepares `dir` for `run` (its saved values and script) and returns the game's arguments that
// play `frames` frames and record the run to `replay`.
std::string PrepareReplayRun(const ReplayRun& run, const std::filesystem::path& dir,
                             const std::filesystem::path& replay, int frames = 3000);
