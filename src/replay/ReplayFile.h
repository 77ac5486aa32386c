#pragma once
// Replays on disk, in the codec's bytes.
#include "replay/Replay.h"

#include <filesystem>
#include <optional>
#include <string>

class ReplayFile {
public:
    // Nothing, with one line in `error`, when the file cannot be read, is over the codec's
    // size bound (refused before it is read) or is not a replay this build reads.
    static std::optional<Replay> Load(const std::filesystem::path& path, std::string& error);
    static bool Save(const std::filesystem::path& path, const Replay& replay, std::string& error);
};
