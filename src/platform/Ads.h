#pragma once
// The ad service: banner, interstitials and the one shared rewarded video. Events reach the
// game on the main thread at the start of a frame.
#include "platform/AdRequest.h"
#include "platform/AdService.h"
#include "platform/BannerView.h"
#include "platform/Engine.h"
#include "platform/Interstitial.h"
#include "platform/RewardedVideo.h"

// The service installed in the running engine core; one where nothing loads until then.
AdService& Ads();
void SetAds(AdService* service);
