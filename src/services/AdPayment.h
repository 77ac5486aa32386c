#pragma once
#include "platform/Ads.h"
#include "platform/BuildSettings.h"
#include "platform/Engine.h"

#include <string>

// The coin video: a rewarded video that pays 150 coins when watched to its end.
class AdPayment : public Behaviour {
public:
    static constexpr int32_t kReward = 150;

    const char* ClassName() const override { return "AdPayment"; }
    std::span<const NamedOperation> Operations() const override;

    // Bound to the coin-video control.
    void ShowRewardedAd();
    void RequestRewardedAd();
    void HandleRewardBasedVideoRewarded(const Reward& args);

    void OnFirstFrame() override;

    RewardedVideo* rewardedAd = nullptr;
    std::string rewardedAdID = Build().adUnitRewarded;
};
