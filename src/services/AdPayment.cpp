#include "services/AdPayment.h"

#include "platform/Log.h"
#include "platform/Prefs.h"

std::span<const NamedOperation> AdPayment::Operations() const {
    static const NamedOperation ops[] = {
        HUEROLL_OPERATION(AdPayment, ShowRewardedAd),
    };
    return ops;
}

// Loads once; later loads come from the other users of the shared video.
void AdPayment::OnFirstFrame() {
    rewardedAd = &Ads().SharedRewardedVideo();
    RequestRewardedAd();
    rewardedAd->SubscribeRewarded(
        *this, [this](const Reward& args) { HandleRewardBasedVideoRewarded(args); });
}

void AdPayment::RequestRewardedAd() {
    rewardedAd = &Ads().SharedRewardedVideo();
    const AdRequest request{};
    rewardedAd->Load(request, rewardedAdID);
}

// No video loaded: nothing happens and nothing is said.
void AdPayment::ShowRewardedAd() {
    if (rewardedAd && rewardedAd->IsLoaded()) {
        rewardedAd->Show(*this);
    }
}

// Pays only for a video this component showed: the shared video rewards every subscriber.
void AdPayment::HandleRewardBasedVideoRewarded(const Reward& args) {
    if (!args.ShownBy(*this)) {
        return;
    }
    Log::Write("You have been rewarded");
    Prefs().SetInt("coins", SaturatingAdd(Prefs().GetInt("coins"), kReward));
}
