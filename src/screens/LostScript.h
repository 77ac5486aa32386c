#pragma once
#include "platform/Ads.h"
#include "platform/BuildSettings.h"
#include "platform/CoreLocal.h"
#include "platform/Engine.h"
#include "platform/Ui.h"

#include <cstdint>
#include <memory>
#include <string>

// The game-over screen: decides the ads of this game over, runs the intro (tally, best score,
// leaderboard, flush, fade-ins), then offers try again, home and the continue video.
class LostScript : public Behaviour {
public:
    const char* ClassName() const override { return "LostScript"; }
    std::span<const NamedOperation> Operations() const override;

    void GameOver();
    void Reset();
    void SetActive(bool isActive);

    // Bound to the screen's controls.
    void HomeButton();
    void ShowRewardedAd();
    void RateClick();
    void FbClick();
    // Not called by the game; available to controls.
    void retry();
    void ResetafterAd();

    // Delayed-call targets (game time).
    void showInterstitialAd();
    void showAd();
    void showRewardedAd();

    void RequestRewardedAd();
    void RequestInterstitialAds();
    void HandleRewardBasedVideoRewarded(const Reward& args);
    void TryAgainWithAd();
    void MidleTryAgain();
    void MidleHome();
    void retrywithAd();
    void SetBestScore(int32_t best);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    // Counters of the n-th game over since start-up; they survive reloads and screen resets.
    static CoreLocal<int32_t> loadCount;
    static CoreLocal<int32_t> loadCount1;

    // Scene references and settings.
    Text* bestText = nullptr;
    SceneObject* tap = nullptr;
    SceneObject* buttonPanel = nullptr;
    SceneObject* AgainBut = nullptr;
    // Shown when the run has just set a new best; hidden whenever the screen is left.
    SceneObject* newBest = nullptr;
    // Ad units: account settings of the build.
    std::string rewardedAdID = Build().adUnitRewarded;
    std::string interstitialAdID = Build().adUnitInterstitial;

    RewardedVideo* rewardedAd = nullptr;
    std::shared_ptr<Interstitial> interstitial;
    // The folded scale of `buttonPanel`.
    Vec3 scaleIn{0.0f, 1.0f, 1.0f};

private:
    Routine AnimGameOver();
    void ShowNewBest();
    // Finishing steps once the rebuilt run scene exists.
    void WaitRestart();
    void WaitRestartwithAd();
    void WaitGoBack();
    // The shared rewarded video keeps one subscription of this screen for the whole game.
    void AttachRewardHandler();
    void StartRun();

    bool rewardHandlerAttached = false;
    // The score of the run this screen last lost, which its continue video goes on with.
    int32_t lostScore = 0;
};
