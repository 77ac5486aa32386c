#pragma once
#include "platform/Games.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

class OverlayHost;
class SavedReplays;
class ServiceStore;

// The games service of the desktop game: the local player signs in at once; scores go to an
// on-device leaderboard that keeps each player's best; the leaderboard screen is an overlay.
class LocalGames : public GamesService {
public:
    // Plays a replay's bytes in place of the game; `back` runs once the game is there again.
    // Empty, or why it cannot, for the player's eyes.
    using Watch =
        std::function<std::string(std::span<const uint8_t> bytes, std::function<void()> back)>;

    LocalGames(OverlayHost& overlays, ServiceStore& store, std::string player);

    // The player's row plays this device's best ("best" of `replays`) in `watch`.
    void WatchBest(Watch play, const SavedReplays* saved) {
        watch = std::move(play);
        replays = saved;
    }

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
    Watch watch;
    const SavedReplays* replays = nullptr;
    bool signedIn = false;
    bool showing = false;
};
