#pragma once
#include "platform/AdRequest.h"

// The banner at the bottom of the screen.
class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void Load(const AdRequest& request) = 0;
};
