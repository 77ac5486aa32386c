#pragma once
// Real runs, recorded by the game binary's bot: each seed plays a different road.
#include <string>
#include <vector>

class TestReplays {
public:
    // One run's link text per seed, the bot steering off the road at `dieAt`.
    static std::vector<std::string> Record(int first, int count, int dieAt);
};
