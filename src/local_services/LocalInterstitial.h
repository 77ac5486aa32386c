#pragma once
#include "local_services/AdFill.h"
#include "platform/Ads.h"

#include <functional>
#include <memory>
#include <vector>

class OverlayHost;

// An interstitial of the local ad service: a full-screen ad that can be closed after two
// seconds. Its closed event reaches the subscribers at the start of the next frame.
class LocalInterstitial : public Interstitial,
                          public std::enable_shared_from_this<LocalInterstitial> {
public:
    LocalInterstitial(OverlayHost& overlays, const bool& fills, int& shownCount);

    void Load(const AdRequest& request) override;
    bool IsLoaded() const override;
    void Show() override;
    void SubscribeClosed(const Component& owner, std::function<void()> handler) override;
    void Destroy() override;

    void Advance(float unscaledStep) { fill.Advance(unscaledStep, fills && !destroyed); }

private:
    struct Subscription {
        std::weak_ptr<void> owner;
        std::function<void()> handler;
    };
    void RaiseClosed();

    OverlayHost& overlays;
    const bool& fills;
    int& shownCount;
    AdFill fill;
    std::vector<Subscription> subscriptions;
    bool destroyed = false;
};
