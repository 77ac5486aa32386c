#pragma once
#include "platform/PlacementAds.h"

#include <string_view>

// No placement is ever ready.
class NullPlacementAds : public PlacementAdService {
public:
    bool IsReady(std::string_view) const override { return false; }
    void Show(std::string_view) override {}
};
