#pragma once
#include "platform/BannerView.h"

// A banner that never shows.
class NullBanner : public BannerView {
public:
    void Load(const AdRequest&) override {}
};
