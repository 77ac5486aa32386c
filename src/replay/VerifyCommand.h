#pragma once
// `--verify FILE`, the same on the desktop and under Node.
#include <string>

class VerifyCommand {
public:
    // Verifies the replay with the game's log silenced, prints its claims and what the
    // simulation gave; 0 when they agree, 1 when not, 2 (after one line on standard error)
    // when the file is malformed or over the bounds.
    static int Run(const std::string& path);
};
