// The local services in the real window: the banner strip at the bottom, and a rewarded video
// drawn over the whole game while it plays.
#include "WindowFixture.h"

#include "local_services/LocalServices.h"
#include "platform/Ads.h"
#include "screens/MainCanvas.h"
#include "session/GameSession.h"

#include <memory>

namespace {
class ServicesWindow : public GameWindowTest {
protected:
    void SetUp() override {
        GameWindowTest::SetUp();
        services = std::make_unique<LocalServices>(LocalServices::Config{});
        GameSession::Config config;
        config.services = services.get();
        session = std::make_unique<GameSession>(std::move(config));
        driver->SetFixedStep(1.0f / 60.0f);
    }
    void TearDown() override {
        driver->SetFixedStep(0.0f);
        session.reset();
        GameWindowTest::TearDown();
        services.reset();
    }
    FrameImage Frames(int count) {
        FrameImage image;
        for (int i = 0; i < count; ++i) {
            driver->Step(*session, i + 1 == count ? &image : nullptr);
        }
        return image;
    }
    static glm::ivec4 Rgb(glm::u8vec4 c) { return {c.r, c.g, c.b, 255}; }

    std::unique_ptr<LocalServices> services;
    std::unique_ptr<GameSession> session;
};
} // namespace

TEST_F(ServicesWindow, BannerAtTheBottomAndARewardedVideoOverEverything) {
    // The banner fills after a second: before, the bottom shows the backdrop.
    const glm::ivec2 banner{460, 37};
    const glm::ivec4 before = Rgb(Frames(30).At(banner.x, banner.y));
    const glm::ivec4 filled = Rgb(Frames(60).At(banner.x, banner.y));
    EXPECT_EQ(filled, glm::ivec4(255, 255, 255, 255));
    EXPECT_NE(before, filled);
    ASSERT_TRUE(services->BannerShown());

    // The video's card (mint) covers the home screen's title.
    const glm::ivec2 card{70, 560};
    const glm::ivec4 home = Rgb(Frames(1).At(card.x, card.y));
    ASSERT_TRUE(Ads().SharedRewardedVideo().IsLoaded());
    Ads().SharedRewardedVideo().Show(*MainCanvas::Main());
    const glm::ivec4 video = Rgb(Frames(2).At(card.x, card.y));
    EXPECT_NEAR(video.r, 148, 3);
    EXPECT_NEAR(video.g, 219, 3);
    EXPECT_NEAR(video.b, 194, 3);
    EXPECT_NE(video, home);

    // Once it ends the home screen shows again.
    EXPECT_TRUE(services->EndAd(true));
    Frames(2);
    EXPECT_EQ(Rgb(Frames(1).At(card.x, card.y)), home);
}
