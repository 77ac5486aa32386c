#pragma once
#include "local_services/LocalBanner.h"
#include "local_services/LocalRewardedVideo.h"
#include "platform/Ads.h"

#include <memory>
#include <optional>
#include <vector>

class LocalInterstitial;
class OverlayHost;

// The ad service of the desktop game: every request fills after a second of unscaled time
// (never, when set not to fill); full-screen ads show as overlays.
class LocalAds : public AdService {
public:
    LocalAds(OverlayHost& overlays, bool fills);

    BannerView& CreateBanner(const std::string& unit, AdSize size, AdPosition position) override;
    RewardedVideo& SharedRewardedVideo() override { return video; }
    std::shared_ptr<Interstitial> CreateInterstitial(const std::string& unit) override;

    void Advance(float unscaledStep);
    bool BannerShown() const { return banner && banner->Shown(); }
    int InterstitialsShown() const { return interstitialsShown; }
    int RewardedShown() const { return video.Shown(); }

private:
    OverlayHost& overlays;
    bool fills;
    std::optional<LocalBanner> banner;
    LocalRewardedVideo video;
    // The service lets go of an interstitial the game no longer holds.
    std::vector<std::weak_ptr<LocalInterstitial>> interstitials;
    int interstitialsShown = 0;
};
