/*
 * Splits a full-screen ad into a request through Load, an IsLoaded query and Show, with its
 * closing reported to subscribed handlers.
 */
#pragma once
#include "platform/AdRequest.h"
#include "platform/Component.h"

#include <functional>

// A full-screen ad between runs.
class Interstitial {
public:
    virtual ~Interstitial() = default;
    virtual void Load(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void SubscribeClosed(const Component& owner, std::function<void()> handler) = 0;
    virtual void Destroy() = 0;
};
