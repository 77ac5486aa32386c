/*
 * Runs one interstitial from request to closed event. Load asks for a fill, Show spends it and
 * pushes a full-screen ad, and the end of that ad posts the event to the subscribers. Show does
 * nothing until the fill has loaded.
 */
#include "local_services/LocalInterstitial.h"

#include "local_services/FullScreenAd.h"
#include "local_services/OverlayHost.h"
#include "platform/MainThread.h"

namespace {
const FullScreenAd::Look kLook{"The game goes on after the ad", "", 5.0f, 2.0f, false};
} // namespace

LocalInterstitial::LocalInterstitial(OverlayHost& overlays, const bool& fills, int& shownCount)
    : overlays(overlays), fills(fills), shownCount(shownCount) {}

void LocalInterstitial::Load(const AdRequest&) {
    if (!destroyed) {
        fill.Request();
    }
}

bool LocalInterstitial::IsLoaded() const {
    return fill.Loaded();
}

void LocalInterstitial::Show() {
    if (!fill.Loaded()) {
        return;
    }
    // Spent before the ad goes up, so another show needs another Load.
    fill.Use();
    ++shownCount;
    // The overlay holds only a weak reference: if the game lets go of the interstitial while the
    // ad is up, no closed event is raised.
    overlays.Push(std::make_unique<FullScreenAd>(kLook, overlays.NextSortOrder(),
                                                 [self = weak_from_this()](bool) {
                                                     if (auto alive = self.lock()) {
                                                         alive->RaiseClosed();
                                                     }
                                                 }));
}

void LocalInterstitial::SubscribeClosed(const Component& owner, std::function<void()> handler) {
    subscriptions.push_back({owner.LifeToken(), std::move(handler)});
}

void LocalInterstitial::Destroy() {
    // The flag turns later Loads away and stops the fill in Advance. Subscriptions stay, so an ad
    // already up can still report its close.
    destroyed = true;
    fill.Use();
}

void LocalInterstitial::RaiseClosed() {
    for (const Subscription& s : subscriptions) {
        // Copies travel with the event, so it needs neither this object nor its list at delivery.
        // The owner may go in between, hence the check there.
        MainThread::Post([owner = s.owner, handler = s.handler] {
            if (!owner.expired()) {
                handler();
            }
        });
    }
}
