#pragma once
#include <string_view>

// The placement ad service: full-screen ads named by a placement.
class PlacementAdService {
public:
    virtual ~PlacementAdService() = default;
    virtual bool IsReady(std::string_view placement) const = 0;
    virtual void Show(std::string_view placement) = 0;
};
PlacementAdService& PlacementAds();
void SetPlacementAds(PlacementAdService* service);
