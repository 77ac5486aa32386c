#pragma once
#include "platform/RewardedVideo.h"

#include <string>

// A rewarded video that never loads, so it never rewards.
class NullRewardedVideo : public RewardedVideo {
public:
    void Load(const AdRequest&, const std::string&) override {}
    bool IsLoaded() const override { return false; }
    void Show(const Component&) override {}
    void SubscribeRewarded(const Component&, Handler) override {}
};
