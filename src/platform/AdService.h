#pragma once
#include "platform/BannerView.h"
#include "platform/Interstitial.h"
#include "platform/RewardedVideo.h"

#include <memory>
#include <string>

// A banner's size in points.
struct AdSize {
    int width = 320;
    int height = 50;
};
enum class AdPosition { Bottom };

// Makes the ads the game shows.
class AdService {
public:
    virtual ~AdService() = default;
    // The service keeps the banner for the life of the process.
    virtual BannerView& CreateBanner(const std::string& unit, AdSize size, AdPosition position) = 0;
    virtual RewardedVideo& SharedRewardedVideo() = 0;
    virtual std::shared_ptr<Interstitial> CreateInterstitial(const std::string& unit) = 0;
};
