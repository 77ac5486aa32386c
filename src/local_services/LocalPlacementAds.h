#pragma once
#include "local_services/AdFill.h"
#include "platform/PlacementAds.h"

#include <string>

class OverlayHost;

// The placement ad service of the desktop game: the placements "video" (closable after two
// seconds) and "rewardedVideo" (closable at once). Each loads when the service starts and
// again after every show.
class LocalPlacementAds : public PlacementAdService {
public:
    LocalPlacementAds(OverlayHost& overlays, bool fills);

    bool IsReady(std::string_view placement) const override;
    void Show(std::string_view placement) override;

    void Advance(float unscaledStep);
    int Shown() const { return shown; }

private:
    struct Placement {
        const char* name;
        float closableAfter;
        AdFill fill;
    };
    Placement* Find(std::string_view name);
    const Placement* Find(std::string_view name) const;

    OverlayHost& overlays;
    bool fills;
    Placement placements[2];
    int shown = 0;
};
