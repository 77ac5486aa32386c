#include "local_services/LocalServices.h"

#include "platform/Time.h"

LocalServices::LocalServices(Config config)
    : store(config.dataDir), ads(overlays, config.adsFill), placements(overlays, config.adsFill),
      games(overlays, store, config.player), notifications(store, std::move(config.notifier)) {
    SetAds(&ads);
    SetPlacementAds(&placements);
    SetGames(&games);
    SetNotifications(&notifications);
}

LocalServices::~LocalServices() {
    SetAds(nullptr);
    SetPlacementAds(nullptr);
    SetGames(nullptr);
    SetNotifications(nullptr);
}

// Time runs on the last frame's unscaled step: this frame's is measured after input.
void LocalServices::Frame(InputState& input) {
    const float step = Time::UnscaledStep();
    ads.Advance(step);
    placements.Advance(step);
    overlays.Frame(input, step);
    notifications.Advance(step);
}
