#pragma once
#include "local_services/AdFill.h"
#include "platform/Ads.h"
#include "platform/Engine.h"
#include "platform/Ui.h"

// The bottom banner of the local ad service: the standard size in phone points, drawn on a
// canvas of its own, scaled like the game's canvases (a 360-point-wide phone is 1080 units).
class LocalBanner : public BannerView {
public:
    static constexpr int kSortOrder = 900;
    static constexpr float kUnitsPerPoint = 3.0f;

    LocalBanner(AdSize size, const bool& fills);
    ~LocalBanner() override;

    void Load(const AdRequest& request) override;
    void Advance(float unscaledStep);
    bool Shown() const { return view.Get() != nullptr; }

private:
    void Build();

    AdSize size;
    const bool& fills;
    AdFill fill;
    Ref<Canvas> view;
};
