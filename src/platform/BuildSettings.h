#pragma once
#include <string>

// The account settings of the build, read from the settings file at start-up.
struct BuildSettings {
    std::string promoCode1;
    std::string promoCode2;
    std::string promoCode3;
    std::string adUnitBanner;
    std::string adUnitInterstitial;
    std::string adUnitRewarded;
    std::string leaderboardId;
    std::string urlStore;
    std::string urlPrivacy;
    std::string urlSocial;
};
const BuildSettings& Build();
void SetBuild(const BuildSettings& settings);
