/*
 * Shows the rewarded video and tells the subscribers when it was watched to its end. Load requests
 * a fill, Show spends it, and the overlay's callback decides whether a reward is raised. Owners
 * are held by weak life tokens, so a subscription does not keep its component alive.
 */
#include "local_services/LocalRewardedVideo.h"

#include "local_services/FullScreenAd.h"
#include "local_services/OverlayHost.h"
#include "platform/MainThread.h"

#include <algorithm>

namespace {
// The fourth value is the time until the ad can be closed: zero, so it can be left at once.
const FullScreenAd::Look kLook{"Watch to the end for your reward", "Closing it now earns nothing",
                               6.0f, 0.0f, true};
} // namespace

LocalRewardedVideo::LocalRewardedVideo(OverlayHost& overlays, const bool& fills)
    : overlays(overlays), fills(fills) {}

void LocalRewardedVideo::Load(const AdRequest&, const std::string&) {
    fill.Request();
}

bool LocalRewardedVideo::IsLoaded() const {
    return fill.Loaded();
}

void LocalRewardedVideo::Show(const Component& shownBy) {
    if (!fill.Loaded()) {
        return;
    }
    fill.Use();
    ++shown;
    // The callback holds `this` itself, so this object has to be alive whenever the ad ends. The
    // viewer is held weakly and may go earlier.
    overlays.Push(std::make_unique<FullScreenAd>(
        kLook, overlays.NextSortOrder(), [this, viewer = shownBy.LifeToken()](bool watched) {
            if (watched) {
                RaiseRewarded(viewer);
            }
        }));
}

void LocalRewardedVideo::SubscribeRewarded(const Component& owner, Handler handler) {
    // Subscriptions have no other way out of the list, so dead ones are dropped here before it
    // grows.
    std::erase_if(subscriptions, [](const Subscription& s) { return s.owner.expired(); });
    subscriptions.push_back({owner.LifeToken(), std::make_shared<Handler>(std::move(handler))});
}

// The owner's life is checked again at delivery: a scene reload at the start of the next
// frame runs before the queued events.
void LocalRewardedVideo::RaiseRewarded(const std::weak_ptr<void>& shownBy) {
    Reward reward{"coins", 1.0, shownBy};
    for (const Subscription& s : subscriptions) {
        // Posted one by one in list order; each event shares its handler and carries its own copy
        // of the reward.
        MainThread::Post([owner = s.owner, handler = s.handler, reward] {
            if (!owner.expired()) {
                (*handler)(reward);
            }
        });
    }
}
