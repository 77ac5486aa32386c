#pragma once
// The ad service: banner, interstitials and the one shared rewarded video. Events reach the
// game on the main thread at the start of a frame.
#include "platform/Engine.h"

#include <functional>
#include <memory>
#include <string>

struct AdRequest {};

struct AdSize {
    int width = 320;
    int height = 50;
};
enum class AdPosition { Bottom };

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

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void Load(const AdRequest& request) = 0;
};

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

class Interstitial {
public:
    virtual ~Interstitial() = default;
    virtual void Load(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void SubscribeClosed(const Component& owner, std::function<void()> handler) = 0;
    virtual void Destroy() = 0;
};

class AdService {
public:
    virtual ~AdService() = default;
    // The service keeps the banner for the life of the process.
    virtual BannerView& CreateBanner(const std::string& unit, AdSize size, AdPosition position) = 0;
    virtual RewardedVideo& SharedRewardedVideo() = 0;
    virtual std::shared_ptr<Interstitial> CreateInterstitial(const std::string& unit) = 0;
};
AdService& Ads();
void SetAds(AdService* service);
