/*
 * Answers ad requests with do-nothing objects: one banner and one video for all callers, and a new
 * interstitial per call.
 */
#pragma once
#include "engine/NullBanner.h"
#include "engine/NullInterstitial.h"
#include "engine/NullRewardedVideo.h"
#include "platform/AdService.h"

#include <memory>
#include <string>

// The ad service until the driver installs one: nothing loads.
class NullAds : public AdService {
public:
    BannerView& CreateBanner(const std::string&, AdSize, AdPosition) override { return banner; }
    RewardedVideo& SharedRewardedVideo() override { return video; }
    std::shared_ptr<Interstitial> CreateInterstitial(const std::string&) override {
        return std::make_shared<NullInterstitial>();
    }

private:
    // Returned by reference, so callers may use it only while this service lives.
    NullBanner banner;
    NullRewardedVideo video;
};
