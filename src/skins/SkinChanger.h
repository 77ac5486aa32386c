#pragma once
#include "platform/Ads.h"
#include "platform/BuildSettings.h"
#include "platform/Engine.h"
#include "platform/Ui.h"
#include "skins/SkinTable.h"

#include <cstdint>
#include <span>
#include <string>

// The skin shop: sells the shapes for coins, unlocks Spike through a reward video, selects the
// shape the ball wears and shows the balance. Every value it acts on is read from the store
// afresh.
class SkinChanger : public Behaviour {
public:
    const char* ClassName() const override { return "SkinChanger"; }
    std::span<const NamedOperation> Operations() const override;
    void OnFirstFrame() override;
    void OnFrame() override;

    // Buy if needed, then select.
    void Cube();
    void Capsule();
    void Torus();
    void Cylinder();
    void Bucky();
    // Always available.
    void Sphere();
    // Selects only once the reward video has unlocked it.
    void Spike();
    void ShowRewardedAd();
    void RequestRewardedAd();
    void HandleRewardBasedVideoRewardeds(const Reward& args);
    void Setcoinstxt(int32_t value);

    int32_t coinsint = 0;
    Text* coinsTxt = nullptr;
    // Each carries an animation played on request.
    SceneObject* notEnoughTokensText = nullptr;
    RewardedVideo* rewardedAd = nullptr;
    std::string rewardedAdID = Build().adUnitRewarded;
    SceneObject* boughttext = nullptr;

private:
    void Choose(SkinShape shape);
    void BuyAndSelect(const SkinTable::Row& row);
    static void PlayAnimation(SceneObject* host);
};
