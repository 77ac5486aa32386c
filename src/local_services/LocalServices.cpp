#include "local_services/LocalServices.h"

#include "platform/Ads.h"
#include "platform/Games.h"
#include "platform/Notifications.h"
#include "platform/PlacementAds.h"
#include "platform/Time.h"

LocalServices::LocalServices(Config config)
    : store(config.dataDir), ads(overlays, config.adsFill), placements(overlays, config.adsFill),
      games(overlays, store, config.player), notifications(store, std::move(config.notifier)) {}

LocalServices::~LocalServices() {
    // Only where they are still installed: a reset has dropped them, or another's came since.
    if (&Ads() == &ads) {
        SetAds(nullptr);
    }
    if (&PlacementAds() == &placements) {
        SetPlacementAds(nullptr);
    }
    if (&Games() == &games) {
        SetGames(nullptr);
    }
    if (&Notifications() == &notifications) {
        SetNotifications(nullptr);
    }
}

void LocalServices::Install() {
    SetAds(&ads);
    SetPlacementAds(&placements);
    SetGames(installedGames);
    SetNotifications(&notifications);
}

// Time runs on the last frame's unscaled step: this frame's is measured after input.
void LocalServices::Frame(InputState& input) {
    const float step = Time::UnscaledStep();
    // Before the overlays: an answer that came shows this frame.
    if (gamesFrame) {
        gamesFrame();
    }
    ads.Advance(step);
    placements.Advance(step);
    overlays.Frame(input, step);
    notifications.Advance(step);
}
