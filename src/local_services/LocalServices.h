#pragma once
#include "engine/EngineCore.h"
#include "local_services/LocalAds.h"
#include "local_services/LocalGames.h"
#include "local_services/LocalNotifications.h"
#include "local_services/LocalPlacementAds.h"
#include "local_services/OverlayHost.h"
#include "store/ServiceStore.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

// The desktop game's stand-ins for the phone's platform services, behind the platform
// interfaces once installed, until the engine resets or this object goes.
class LocalServices {
public:
    struct Config {
        // Empty: the services keep their data in memory.
        std::filesystem::path dataDir;
        bool adsFill = true;
        std::string player = "Player";
        LocalNotifications::Notifier notifier;
    };

    explicit LocalServices(Config config);
    ~LocalServices();
    LocalServices(const LocalServices&) = delete;
    LocalServices& operator=(const LocalServices&) = delete;

    // Into the running engine core, which drops them when it resets.
    void Install();
    // Installs `remote` in place of the on-device games service, which it may build on;
    // `eachFrame` runs in the services' phase of every frame.
    void UseGames(GamesService& remote, std::function<void()> eachFrame) {
        installedGames = &remote;
        gamesFrame = std::move(eachFrame);
    }
    // The device's board: the player's best row plays its replay in `watch`.
    void WatchBest(LocalGames::Watch watch, const SavedReplays* replays) {
        games.WatchBest(std::move(watch), replays);
    }
    LocalGames& DeviceGames() { return games; }
    ServiceStore& Store() { return store; }
    OverlayHost& Overlays() { return overlays; }

    // Phase 2 of a frame, once the frame's input is in: fills advance, the top overlay takes
    // the input, due notifications show.
    void Frame(InputState& input);
    // Script actions: the shown full-screen ad ends watched or closed early; false when none.
    bool EndAd(bool watched) { return overlays.EndAd(watched); }
    bool OverlayShowing() const { return overlays.Showing(); }
    void CloseOverlays() { overlays.CloseAll(); }

    bool BannerShown() const { return ads.BannerShown(); }
    int InterstitialsShown() const { return ads.InterstitialsShown(); }
    int PlacementsShown() const { return placements.Shown(); }
    int RewardedShown() const { return ads.RewardedShown(); }
    int64_t LeaderboardBest(const std::string& leaderboard) const {
        return games.Best(leaderboard);
    }
    int NotificationsScheduled() const { return notifications.Scheduled(); }

private:
    ServiceStore store;
    OverlayHost overlays;
    LocalAds ads;
    LocalPlacementAds placements;
    LocalGames games;
    LocalNotifications notifications;
    GamesService* installedGames = &games;
    std::function<void()> gamesFrame;
};
