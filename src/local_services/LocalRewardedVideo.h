#pragma once
#include "local_services/AdFill.h"
#include "platform/Ads.h"

#include <memory>
#include <vector>

class OverlayHost;

// The one rewarded video of the local ad service. Watched to its end, it raises the rewarded
// event: every live subscription, in the order of subscription, at the start of the next frame.
class LocalRewardedVideo : public RewardedVideo {
public:
    LocalRewardedVideo(OverlayHost& overlays, const bool& fills);

    void Load(const AdRequest& request, const std::string& unit) override;
    bool IsLoaded() const override;
    void Show(const Component& shownBy) override;
    void SubscribeRewarded(const Component& owner, Handler handler) override;

    void Advance(float unscaledStep) { fill.Advance(unscaledStep, fills); }
    int Shown() const { return shown; }

private:
    struct Subscription {
        std::weak_ptr<void> owner;
        // Shared so that a queued delivery outlives a later pruning of the list.
        std::shared_ptr<Handler> handler;
    };
    void RaiseRewarded(const std::weak_ptr<void>& shownBy);

    OverlayHost& overlays;
    const bool& fills;
    AdFill fill;
    std::vector<Subscription> subscriptions;
    int shown = 0;
};
