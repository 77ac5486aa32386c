#pragma once
#include "platform/AdRequest.h"
#include "platform/Component.h"

#include <functional>
#include <memory>
#include <string>

// What a video watched to its end pays.
struct Reward {
    std::string type;
    double amount = 0.0;
    // The component that showed the video; it alone has earned the reward.
    std::weak_ptr<void> shownBy;
    bool ShownBy(const Component& component) const {
        const std::weak_ptr<void> token = component.LifeToken();
        return !shownBy.owner_before(token) && !token.owner_before(shownBy);
    }
};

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
