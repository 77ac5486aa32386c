#pragma once
#include "platform/Games.h"

#include <string>

class OverlayHost;
class ServiceStore;

// The games service of the desktop game: the local player signs in at once; scores go to an
// on-device leaderboard that keeps each player's best; the leaderboard screen is an overlay.
class LocalGames : public GamesService {
public:
    LocalGames(OverlayHost& overlays, ServiceStore& store, std::string player);

    void Initialise(const GamesClientConfig& config) override;
    void Activate() override;
    void Authenticate(std::function<void(bool)> done) override;
    void ReportScore(int64_t score, const std::string& leaderboard,
                     std::function<void(bool)> done) override;
    void ShowLeaderboard(const std::string& leaderboard) override;

    // The best score `leaderboard` holds; 0 when it is empty.
    int64_t Best(const std::string& leaderboard) const;

private:
    OverlayHost& overlays;
    ServiceStore& store;
    std::string player;
    bool signedIn = false;
    bool showing = false;
};
