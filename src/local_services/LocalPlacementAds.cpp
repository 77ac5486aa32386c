#include "local_services/LocalPlacementAds.h"

#include "local_services/FullScreenAd.h"
#include "local_services/OverlayHost.h"

LocalPlacementAds::LocalPlacementAds(OverlayHost& overlays, bool fills)
    : overlays(overlays),
      fills(fills), placements{{"video", 2.0f, {}}, {"rewardedVideo", 0.0f, {}}} {
    for (Placement& p : placements) {
        p.fill.Request();
    }
}

LocalPlacementAds::Placement* LocalPlacementAds::Find(std::string_view name) {
    for (Placement& p : placements) {
        if (name == p.name) {
            return &p;
        }
    }
    return nullptr;
}

const LocalPlacementAds::Placement* LocalPlacementAds::Find(std::string_view name) const {
    return const_cast<LocalPlacementAds*>(this)->Find(name);
}

bool LocalPlacementAds::IsReady(std::string_view placement) const {
    const Placement* p = Find(placement);
    return p && p->fill.Loaded();
}

void LocalPlacementAds::Show(std::string_view placement) {
    Placement* p = Find(placement);
    if (!p || !p->fill.Loaded()) {
        return;
    }
    p->fill.Request();
    ++shown;
    const FullScreenAd::Look look{"The game goes on after the ad", "", 5.0f, p->closableAfter,
                                  false};
    overlays.Push(std::make_unique<FullScreenAd>(look, overlays.NextSortOrder(), nullptr));
}

void LocalPlacementAds::Advance(float unscaledStep) {
    for (Placement& p : placements) {
        p.fill.Advance(unscaledStep, fills);
    }
}
