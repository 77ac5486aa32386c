/*
 * Ties a caller's flag to an overlay's lifetime: construction raises it and destruction lowers it,
 * whichever way the overlay ends.
 */
#pragma once
#include "local_services/LeaderboardOverlay.h"
#include "store/ServiceStore.h"

#include <functional>
#include <string>
#include <vector>

// Keeps the `showing` flag true exactly while the overlay is up.
class TrackedLeaderboard : public LeaderboardOverlay {
public:
    TrackedLeaderboard(const std::vector<ServiceStore::Score>& scores, const std::string& player,
                       int sortOrder, bool& showing, std::function<void()> watchBest)
        : LeaderboardOverlay(scores, player, sortOrder, std::move(watchBest)), showing(showing) {
        showing = true;
    }
    ~TrackedLeaderboard() override { showing = false; }

private:
    // Refers to the caller's own bool, which must outlive this overlay: the destructor still
    // writes to it.
    bool& showing;
};
