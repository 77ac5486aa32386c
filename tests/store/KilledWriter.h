#pragma once
#include <cstdint>
#include <functional>

// A store written from a child process that is killed mid-work, as a player's phone kills a
// game. `writer` runs in the child and commits forever, calling `report` with the number of
// each commit once it returns. The child is killed with SIGKILL after `reports` reports; the
// result is the last number it reported before it died, or -1 when it ended another way.
using CommitReport = std::function<void(int32_t)>;
int32_t KillAfterReports(int reports, const std::function<void(const CommitReport&)>& writer);
