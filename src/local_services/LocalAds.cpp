/*
 * Hands out the banner, the interstitials and the shared rewarded video, and passes each frame's
 * unscaled step on to their fills.
 */
#include "local_services/LocalAds.h"

#include "local_services/LocalInterstitial.h"

// `video` keeps a reference to the flag, so it is given the member; the parameter is gone once the
// constructor returns.
LocalAds::LocalAds(OverlayHost& overlays, bool fills)
    : overlays(overlays), fills(fills), video(overlays, this->fills) {}

// One banner for the process: a second request gets the same view.
BannerView& LocalAds::CreateBanner(const std::string&, AdSize size, AdPosition) {
    if (!banner) {
        banner.emplace(size, fills);
    }
    return *banner;
}

std::shared_ptr<Interstitial> LocalAds::CreateInterstitial(const std::string&) {
    auto interstitial = std::make_shared<LocalInterstitial>(overlays, fills, interstitialsShown);
    interstitials.push_back(interstitial);
    return interstitial;
}

void LocalAds::Advance(float unscaledStep) {
    // Expired entries go first, so that lock() in the loop below finds a live object.
    std::erase_if(interstitials, [](const auto& i) { return i.expired(); });
    for (const auto& weak : interstitials) {
        weak.lock()->Advance(unscaledStep);
    }
    video.Advance(unscaledStep);
    if (banner) {
        banner->Advance(unscaledStep);
    }
}
