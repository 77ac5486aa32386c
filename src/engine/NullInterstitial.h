#pragma once
#include "platform/Interstitial.h"

#include <functional>

// An interstitial that never loads, so it never closes.
class NullInterstitial : public Interstitial {
public:
    void Load(const AdRequest&) override {}
    bool IsLoaded() const override { return false; }
    void Show() override {}
    void SubscribeClosed(const Component&, std::function<void()>) override {}
    void Destroy() override {}
};
