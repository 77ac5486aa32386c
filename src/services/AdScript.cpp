/*
 * Creates a banner for the build's banner ad unit and loads it with a default request.
 */
#include "services/AdScript.h"

#include "platform/Ads.h"
#include "platform/BuildSettings.h"

void AdScript::OnFirstFrame() {
    showBannerAd();
}

void AdScript::showBannerAd() {
    const AdRequest request{};
    BannerView& banner = Ads().CreateBanner(Build().adUnitBanner, AdSize{}, AdPosition::Bottom);
    banner.Load(request);
}
