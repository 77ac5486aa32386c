#pragma once
#include "platform/AdRequest.h"
#include "platform/Component.h"
#include "platform/Reward.h"

#include <functional>
#include <string>

// The one video that pays a reward when watched to its end.
class RewardedVideo {
public:
    using Handler = std::function<void(const Reward&)>;
    virtual ~RewardedVideo() = default;
    virtual void Load(const AdRequest& request, const std::string& unit) = 0;
    virtual bool IsLoaded() const = 0;
    // The reward of this showing names `shownBy`.
    virtual void Show(const Component& shownBy) = 0;
    // The subscription ends when `owner` is destroyed.
    virtual void SubscribeRewarded(const Component& owner, Handler handler) = 0;
};
