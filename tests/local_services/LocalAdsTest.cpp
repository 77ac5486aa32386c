/*
 * Drives the local ad, leaderboard, sign-in and notification services against a bare engine core,
 * with simulated frames in place of real waiting. A test builds and installs the services with
 * Make, issues requests through the global accessors such as Ads() and PlacementAds(), then calls
 * Seconds or Frame so that fills, rewards and overlay endings can happen. The services and the
 * global core have separate lifetimes, so the order in which the two are reset matters, and the
 * last two tests turn that order around on purpose.
 */
#include "engine/EngineCore.h"
#include "local_services/LocalServices.h"
#include "platform/Ads.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/Games.h"
#include "platform/Log.h"
#include "platform/Notifications.h"
#include "platform/PlacementAds.h"
#include "platform/Time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {
// Seconds counts 60 frames to the second, so this step and that factor must change together.
constexpr float kStep = 1.0f / 60.0f;

// Carries no behaviour of its own: it gives the ad calls a live object to show for, to subscribe
// and to compare in ShownBy.
class Viewer : public Behaviour {
public:
    const char* ClassName() const override { return "Viewer"; }
};

// The services on their own, driven frame by frame as a driver does.
class LocalAdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineCore::Reset();
        Log::SetSink([](std::string_view) {});
    }
    // The services go first, while the core they were installed on still exists.
    void TearDown() override {
        services.reset();
        EngineCore::Reset();
        Log::SetSink({});
    }
    // Expects `services` to be empty, as after a reset or a move: a previous instance would be
    // destroyed only after the new one had been constructed.
    void Make(bool fills) {
        LocalServices::Config config;
        config.adsFill = fills;
        services = std::make_unique<LocalServices>(std::move(config));
        services->Install();
    }
    void Seconds(float seconds) {
        // The added half rounds to the nearest frame, so a product just under a whole number loses
        // none: 0.9 s gives int(54.5) = 54 frames, and 0 s gives none.
        for (int i = 0; i < int(seconds * 60.0f + 0.5f); ++i) {
            Frame();
        }
    }
    void Frame() {
        FrameHooks hooks;
        // The press flags are cleared on each poll because they mark a single frame. `back` is
        // consumed here too, so setting it once yields one press however many frames follow.
        hooks.pollEvents = [this] {
            InputState& input = EngineCore::Get().Input();
            input.pointerPressed = false;
            input.pointerReleased = false;
            input.backPressed = back;
            back = false;
            services->Frame(input);
        };
        EngineCore::Get().RunFrame(kStep, hooks);
    }
    // The reference dies with the core's objects, so a new viewer is needed after each
    // EngineCore::Reset.
    Viewer& NewViewer() { return Objects::Create("viewer").Add<Viewer>(); }

    std::unique_ptr<LocalServices> services;
    bool back = false;
};
} // namespace

TEST_F(LocalAdsTest, RequestsFillAfterASecondOfUnscaledTimeOrNeverWithoutFill) {
    for (const bool fills : {true, false}) {
        SCOPED_TRACE(fills ? "fill" : "nofill");
        Make(fills);
        Frame();
        RewardedVideo& video = Ads().SharedRewardedVideo();
        auto interstitial = Ads().CreateInterstitial("unit");
        video.Load({}, "unit");
        interstitial->Load({});
        Seconds(0.9f);
        EXPECT_FALSE(video.IsLoaded());
        EXPECT_FALSE(interstitial->IsLoaded());
        // Game time stopped does not hold the fill back: it counts unscaled time.
        Time::SetScale(0.0f);
        // With fill, 54 + 12 = 66 frames make 1.1 s, just past the one-second delay. Without fill,
        // ten seconds show that the request is not merely late.
        Seconds(fills ? 0.2f : 10.0f);
        Time::SetScale(1.0f);
        EXPECT_EQ(video.IsLoaded(), fills);
        EXPECT_EQ(interstitial->IsLoaded(), fills);
        // The placements were never loaded by the test: they become ready on their own, and only
        // under the names they know.
        EXPECT_EQ(PlacementAds().IsReady("video"), fills);
        EXPECT_EQ(PlacementAds().IsReady("rewardedVideo"), fills);
        EXPECT_FALSE(PlacementAds().IsReady("elsewhere"));
        services.reset();
    }
}

TEST_F(LocalAdsTest, EachFullScreenAdClosesByTheBackKeyOnlyOnceItMayAndEndsByItself) {
    struct Case {
        const char* name;
        std::function<void(Viewer&)> show;
        // Seconds from the show until the back key works; 0 means that it already works at the
        // first press, one second in.
        float closableAfter;
        float seconds;
    };
    // Declared outside the loops because the first case captures it by reference and must show the
    // instance created in the current pass.
    std::shared_ptr<Interstitial> interstitial;
    const Case cases[] = {
        {"interstitial", [&](Viewer&) { interstitial->Show(); }, 2.0f, 5.0f},
        {"rewarded", [](Viewer& v) { Ads().SharedRewardedVideo().Show(v); }, 0.0f, 6.0f},
        {"video", [](Viewer&) { PlacementAds().Show("video"); }, 2.0f, 5.0f},
        {"rewardedVideo", [](Viewer&) { PlacementAds().Show("rewardedVideo"); }, 0.0f, 5.0f},
    };
    for (const Case& c : cases) {
        for (const bool closeEarly : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (closeEarly ? " closed" : " watched"));
            Make(true);
            Viewer& viewer = NewViewer();
            interstitial = Ads().CreateInterstitial("unit");
            interstitial->Load({});
            Ads().SharedRewardedVideo().Load({}, "unit");
            Seconds(1.2f);
            c.show(viewer);
            ASSERT_TRUE(services->OverlayShowing());
            EXPECT_EQ(Time::Scale(), 0.0f);
            Seconds(1.0f);
            back = true;
            Frame();
            // The press lands about one second in: an ad closable after 2 s ignores it, one
            // closable after 0 s closes.
            EXPECT_EQ(services->OverlayShowing(), c.closableAfter > 1.0f);
            if (closeEarly) {
                Seconds(c.closableAfter);
                back = true;
                Frame();
                EXPECT_FALSE(services->OverlayShowing());
            } else if (services->OverlayShowing()) {
                // For a 5 s ad, 61 frames have passed and 234 more make 295, or 4.92 s: still
                // showing. The next 12 reach 307, or 5.12 s, past its end.
                Seconds(c.seconds - 1.1f);
                EXPECT_TRUE(services->OverlayShowing());
                Seconds(0.2f);
                EXPECT_FALSE(services->OverlayShowing());
            }
            EXPECT_EQ(Time::Scale(), 1.0f);
            services.reset();
            EngineCore::Reset();
        }
    }
}

TEST_F(LocalAdsTest, AWatchedVideoRewardsLiveSubscribersInOrderAndNamesWhoShowedIt) {
    Make(true);
    Viewer& first = NewViewer();
    Viewer& second = NewViewer();
    SceneObject& gone = Objects::Create("gone");
    Viewer& destroyed = gone.Add<Viewer>();
    std::vector<std::string> calls;
    RewardedVideo& video = Ads().SharedRewardedVideo();
    video.SubscribeRewarded(first, [&](const Reward& r) {
        calls.push_back(std::string("first") + (r.ShownBy(first) ? "*" : ""));
    });
    video.SubscribeRewarded(destroyed, [&](const Reward&) { calls.push_back("destroyed"); });
    video.SubscribeRewarded(second, [&](const Reward& r) {
        calls.push_back(std::string("second") + (r.ShownBy(second) ? "*" : ""));
    });
    // Destroyed after subscribing but before any show, so its callback must be skipped without
    // disturbing the order of the other two.
    Objects::Destroy(gone);

    // Closed before its end: no reward at all.
    video.Load({}, "unit");
    Seconds(1.2f);
    video.Show(second);
    Seconds(0.5f);
    EXPECT_TRUE(services->EndAd(false));
    // Rewards arrive in a later frame, not inside EndAd, so frames must pass before an empty list
    // proves anything.
    Seconds(0.5f);
    EXPECT_TRUE(calls.empty());

    video.Load({}, "unit");
    Seconds(1.2f);
    video.Show(second);
    EXPECT_TRUE(services->EndAd(true));
    EXPECT_TRUE(calls.empty());
    // The reward is delivered here: `first` hears of it although it showed nothing, and the star
    // marks `second`, which was passed to Show.
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second*"}));
    EXPECT_FALSE(services->EndAd(true));
}

// A driver's services may go after a reset; they must not take the places of the ones that
// were installed since.
TEST_F(LocalAdsTest, ServicesThatGoAfterAResetLeaveTheNextOnesInstalled) {
    Make(true);
    // Moving keeps the old instance alive past the reset and leaves `services` empty for the next
    // Make.
    std::unique_ptr<LocalServices> earlier = std::move(services);
    EngineCore::Reset();
    Make(true);
    earlier.reset();

    RewardedVideo& video = Ads().SharedRewardedVideo();
    video.Load({}, "unit");
    bool signedIn = false;
    Games().Authenticate([&signedIn](bool ok) { signedIn = ok; });
    // Due 72 hours ahead, so it is still pending when the count is read after 1.2 s.
    Notifications().Schedule({"title", "text", Clock::Now() + std::chrono::hours(72), true},
                             "channel");
    Seconds(1.2f);
    EXPECT_TRUE(video.IsLoaded());
    EXPECT_TRUE(PlacementAds().IsReady("video"));
    EXPECT_TRUE(signedIn);
    EXPECT_EQ(services->NotificationsScheduled(), 1);
}

// The services outlive a reset of the core (the driver keeps them); an overlay open at the reset
// lost its widgets with the old core and must end without touching them.
TEST_F(LocalAdsTest, AnOverlayOpenAcrossAResetEndsWithoutReachingItsWidgets) {
    std::shared_ptr<Interstitial> interstitial;
    const std::vector<std::pair<const char*, std::function<void(Viewer&)>>> shows = {
        {"interstitial", [&](Viewer&) { interstitial->Show(); }},
        {"rewarded", [](Viewer& v) { Ads().SharedRewardedVideo().Show(v); }},
        {"placement", [](Viewer&) { PlacementAds().Show("video"); }},
        {"leaderboard", [](Viewer&) { Games().ShowLeaderboard("board"); }},
    };
    // Run again after the reset, since the loads and the sign-in made before it belong to the old
    // core.
    auto loadAll = [&] {
        interstitial = Ads().CreateInterstitial("unit");
        interstitial->Load({});
        Ads().SharedRewardedVideo().Load({}, "unit");
        Games().Authenticate({});
        Seconds(1.2f);
    };
    for (const auto& [name, show] : shows) {
        SCOPED_TRACE(name);
        Make(true);
        loadAll();
        show(NewViewer());
        ASSERT_TRUE(services->OverlayShowing());
        EngineCore::Reset();
        // The same instance is installed on the new core; what it remembers of the old overlay
        // must not count as showing.
        services->Install();
        EXPECT_FALSE(services->OverlayShowing());
        // One press in the first of 60 frames, then EndAd: neither may find the lost overlay, and
        // time must run at full scale.
        back = true;
        Seconds(1.0f);
        EXPECT_FALSE(services->EndAd(true));
        EXPECT_EQ(Time::Scale(), 1.0f);

        // The next one shows over the new core and holds its time as before.
        loadAll();
        show(NewViewer());
        EXPECT_TRUE(services->OverlayShowing());
        EXPECT_EQ(Time::Scale(), 0.0f);
        services.reset();
        EngineCore::Reset();
    }
}
