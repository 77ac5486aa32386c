/*
 * Serves a fixed set of named placements, each with its own fill. The constructor requests the
 * first fills, Advance moves them on, and Show pushes an ad and requests the next fill at once.
 * The game therefore never asks for a load; it only checks IsReady.
 */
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

namespace {
// One search for both Find overloads: the pointer is const when the list is. The cast gives the
// null result that same type, as the deduced return type requires.
template <class List> auto* FindIn(List& placements, std::string_view name) {
    for (auto& p : placements) {
        if (name == p.name) {
            return &p;
        }
    }
    return static_cast<decltype(&placements[0])>(nullptr);
}
} // namespace

LocalPlacementAds::Placement* LocalPlacementAds::Find(std::string_view name) {
    return FindIn(placements, name);
}

const LocalPlacementAds::Placement* LocalPlacementAds::Find(std::string_view name) const {
    return FindIn(placements, name);
}

bool LocalPlacementAds::IsReady(std::string_view placement) const {
    const Placement* p = Find(placement);
    // An unknown name is simply not ready, and Show ignores it likewise.
    return p && p->fill.Loaded();
}

void LocalPlacementAds::Show(std::string_view placement) {
    Placement* p = Find(placement);
    if (!p || !p->fill.Loaded()) {
        return;
    }
    // Requested as the ad goes up: fills run on unscaled time, so the next one loads while the
    // game is held.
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
