// Spike's reward video on the local ad service: watched to its end from the shop it unlocks and
// selects the shape; closed early, or a video another screen showed, unlocks nothing.
#include "local_services/ServicesFixture.h"
#include "services/AdPayment.h"

#include <algorithm>
#include <string>

namespace {
class SpikeVideoTest : public ServicesFixture {
protected:
    void OpenShopFilled(std::vector<std::pair<std::string, int32_t>> prefs = {}) {
        Start(true, std::move(prefs));
        Click("StartGameScript.DisplayText");
        ASSERT_EQ(game->State(), State::Waiting);
        // The shop's own request fills a second after it starts.
        game->StepSeconds(1.2f);
    }
    int32_t Pref(const char* key) { return game->Prefs().GetInt(key); }
    int Rewarded() const {
        return int(
            std::count(game->LogLines().begin(), game->LogLines().end(), "You have been rewarded"));
    }
};
} // namespace

TEST_F(SpikeVideoTest, WatchedToItsEndUnlocksAndSelectsSpike) {
    OpenShopFilled({{"coins", 30}, {"Skin", 2}, {"paid1", 1}});
    Click("SkinChanger.ShowRewardedAd");
    ASSERT_TRUE(services->OverlayShowing());
    AdComplete();
    game->Step(3);
    EXPECT_EQ(Pref("paid4"), 1);
    EXPECT_EQ(Pref("Skin"), 4);
    EXPECT_EQ(Pref("coins"), 30) << "a skin video pays no coins";
    EXPECT_EQ(Rewarded(), 1);
    EXPECT_FALSE(game->HasControl("SkinChanger.ShowRewardedAd")) << "the offer goes once owned";

    // From then on the card selects it at once, with no video.
    Click("SkinChanger.Capsule");
    EXPECT_EQ(Pref("Skin"), 2);
    Click("SkinChanger.Spike");
    EXPECT_EQ(Pref("Skin"), 4);
    EXPECT_FALSE(services->OverlayShowing());
}

TEST_F(SpikeVideoTest, ClosedEarlyUnlocksNothing) {
    OpenShopFilled();
    Click("SkinChanger.ShowRewardedAd");
    ASSERT_TRUE(services->OverlayShowing());
    AdClose();
    game->Step(3);
    EXPECT_EQ(Pref("paid4"), 0);
    EXPECT_EQ(Pref("Skin"), 0);
    EXPECT_EQ(Rewarded(), 0);
}

TEST_F(SpikeVideoTest, TheCoinVideoDoesNotUnlockSpike) {
    // The shop has started and subscribed; then the home screen's coin video is watched.
    OpenShopFilled();
    Click("StartGameScript.CloseSkins");
    ASSERT_TRUE(StepUntilState(State::Home, 120));
    game->StepSeconds(1.2f);
    Click("AdPayment.ShowRewardedAd");
    ASSERT_TRUE(services->OverlayShowing());
    AdComplete();
    game->Step(3);
    EXPECT_EQ(Pref("coins"), AdPayment::kReward);
    EXPECT_EQ(Pref("paid4"), 0);
    EXPECT_EQ(Pref("Skin"), 0);
}
