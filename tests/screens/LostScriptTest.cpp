/*
 * Plays whole runs against in-memory ad, placement and leaderboard services and checks what the
 * game-over screen does with them. Each test sets the fakes' flags, boots the game, lets a bot
 * lose a run, then compares the fakes' counters, the stored preferences and the screen with the
 * expected values. The fakes belong to the fixture, so their counts carry on across several Boot
 * calls within a test and are cleared or compared by difference. A Ref to the current
 * MainObjControl tells a reload from a plain state change: it turns false once that world is gone.
 */
#include "ScreenFlowFixture.h"

#include "platform/Ads.h"
#include "platform/BuildSettings.h"
#include "platform/Games.h"
#include "platform/PlacementAds.h"
#include "platform/Prefs.h"
#include "platform/Ui.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {
// Separates showing a video from earning its reward: Show only records who asked, and the reward
// waits until a test calls DeliverReward. This lets a test choose the moment, or reward a video
// that another component showed.
class FakeRewardedVideo : public RewardedVideo {
public:
    void Load(const AdRequest&, const std::string& unit) override { units.push_back(unit); }
    bool IsLoaded() const override { return loaded; }
    void Show(const Component& by) override {
        ++shows;
        // A weak token identifies the component that asked without keeping it alive across a scene
        // reload.
        shownBy = by.LifeToken();
    }
    void SubscribeRewarded(const Component& owner, Handler handler) override {
        subscriptions.push_back({&owner, owner.LifeToken(), std::move(handler)});
    }
    // Delivers a reward of the last show to every live subscriber, as the service does
    // between frames.
    void DeliverReward() {
        for (const auto& s : subscriptions) {
            // Subscriptions are not removed when a reload destroys their owner, so the expired
            // token is what keeps a handler from running on a dead component.
            if (!s.life.expired()) {
                s.handler(::Reward{"coins", 1.0, shownBy});
            }
        }
    }
    // The pointer alone would not do: a new component may be created at a dead one's address, so
    // the count also requires a live token.
    int SubscriptionsOf(const Component& owner) const {
        return int(std::count_if(subscriptions.begin(), subscriptions.end(), [&](const auto& s) {
            return s.owner == &owner && !s.life.expired();
        }));
    }

    bool loaded = false;
    int shows = 0;
    std::vector<std::string> units;
    std::weak_ptr<void> shownBy;

private:
    // The owner pointer serves only for comparison and is not dereferenced; the life token answers
    // whether the owner still exists.
    struct Subscription {
        const Component* owner;
        std::weak_ptr<void> life;
        Handler handler;
    };
    std::vector<Subscription> subscriptions;
};

class FakeAds : public AdService {
public:
    // Holds nothing but a reference to its FakeAds, so all instances share one loaded flag and one
    // show counter. The flag is read at the moment of the question, and a test can change it after
    // the interstitial was created.
    class FakeInterstitial : public Interstitial {
    public:
        explicit FakeInterstitial(FakeAds& ads) : ads(ads) {}
        void Load(const AdRequest&) override {}
        bool IsLoaded() const override { return ads.interstitialLoaded; }
        void Show() override { ++ads.interstitialShows; }
        void SubscribeClosed(const Component&, std::function<void()>) override {}
        void Destroy() override {}

    private:
        FakeAds& ads;
    };
    class FakeBanner : public BannerView {
    public:
        void Load(const AdRequest&) override {}
    };

    BannerView& CreateBanner(const std::string&, AdSize, AdPosition) override { return banner; }
    RewardedVideo& SharedRewardedVideo() override { return video; }
    std::shared_ptr<Interstitial> CreateInterstitial(const std::string& unit) override {
        interstitialUnits.push_back(unit);
        return std::make_shared<FakeInterstitial>(*this);
    }

    FakeRewardedVideo video;
    bool interstitialLoaded = true;
    int interstitialShows = 0;
    std::vector<std::string> interstitialUnits;

private:
    FakeBanner banner;
};

class FakePlacements : public PlacementAdService {
public:
    bool IsReady(std::string_view placement) const override {
        // A placement no test has mentioned counts as not ready. The lookup uses find because
        // operator[] would insert an entry, which a const method cannot do.
        const auto it = ready.find(std::string(placement));
        return it != ready.end() && it->second;
    }
    void Show(std::string_view placement) override { shown.emplace_back(placement); }
    std::map<std::string, bool> ready;
    std::vector<std::string> shown;
};

class FakeGames : public GamesService {
public:
    void Initialise(const GamesClientConfig&) override {}
    void Activate() override {}
    void Authenticate(std::function<void(bool)> done) override { done(true); }
    void ReportScore(int64_t score, const std::string& board,
                     std::function<void(bool)> done) override {
        // Score and board are appended together, so the same index in both lists belongs to one
        // report. The callback runs before the call returns.
        reports.push_back(score);
        boards.push_back(board);
        done(true);
    }
    void ShowLeaderboard(const std::string&) override {}
    std::vector<int64_t> reports;
    std::vector<std::string> boards;
};

class LostScriptTest : public ScreenFlowFixture {
protected:
    void SetUp() override {
        BuildSettings settings;
        settings.adUnitRewarded = "unit-rewarded";
        settings.adUnitInterstitial = "unit-interstitial";
        settings.leaderboardId = "board-best";
        SetBuild(settings);
    }
    void InstallServices() override {
        SetAds(&ads);
        SetPlacementAds(&placements);
        SetGames(&games);
    }
    // The build settings are global, so they go back to their defaults after the fixture is torn
    // down and do not leak into other tests.
    void TearDown() override {
        ScreenFlowFixture::TearDown();
        SetBuild(BuildSettings{});
    }
    // Counts placement ads by name. This overload would hide the fixture's Shown for screens,
    // which the using declaration below brings back.
    int Shown(const std::string& placement) const {
        return int(std::count(placements.shown.begin(), placements.shown.end(), placement));
    }
    using ScreenFlowFixture::Shown;

    FakeAds ads;
    FakePlacements placements;
    FakeGames games;
};
} // namespace

// Three cadences run side by side. The interstitial is due at 2, 5, 8 and so on, every third game
// over; "video" at 6, 13 and 20, every seventh; "rewardedVideo" within these twenty at 18 only.
TEST_F(LostScriptTest, AdScheduleOverTwentyGameOvers) {
    Boot();
    for (int n = 1; n <= 20; ++n) {
        SCOPED_TRACE("game over " + std::to_string(n));
        // Not loaded or not ready: that ad is skipped, but its counter still advances.
        ads.interstitialLoaded = n != 5;
        // Makes the "video" ad due at game over 6 unavailable, so the first one seen is at 13.
        placements.ready["video"] = n > 6;
        placements.ready["rewardedVideo"] = true;
        const int interstitials = ads.interstitialShows;
        placements.shown.clear();
        PlayAndDieAt(0);
        const bool interstitial = n == 2 || n == 8 || n == 11 || n == 14 || n == 17 || n == 20;
        EXPECT_EQ(ads.interstitialShows - interstitials, interstitial ? 1 : 0);
        EXPECT_EQ(Shown("video"), n == 13 || n == 20 ? 1 : 0);
        EXPECT_EQ(Shown("rewardedVideo"), n == 18 ? 1 : 0);
        // The stored "time" wraps at five, giving 4 after the fourth game over and 0 after the
        // fifth, while "played" keeps growing.
        EXPECT_EQ(game->Prefs().GetInt("time"), n % 5);
        EXPECT_EQ(game->Prefs().GetInt("played"), n);
    }
    EXPECT_TRUE(std::all_of(ads.interstitialUnits.begin(), ads.interstitialUnits.end(),
                            [](const std::string& u) { return u == "unit-interstitial"; }));
    EXPECT_TRUE(std::all_of(ads.video.units.begin(), ads.video.units.end(),
                            [](const std::string& u) { return u == "unit-rewarded"; }));
}

TEST_F(LostScriptTest, SecondGameOverShowsTheInterstitialHalfASecondIn) {
    Boot();
    PlayAndDieAt(0);
    ASSERT_EQ(ads.interstitialShows, 0);
    AutoplayBot bot({0, 0, 1});
    // Stops at the first frame of Waiting, where the game-over intro begins, so that the frame
    // count below starts from there.
    ASSERT_TRUE(StepWithBot(bot, [] { return MainState::GetState() == State::Waiting; }));
    int frames = 0;
    while (ads.interstitialShows == 0 && frames < 120) {
        game->Step();
        ++frames;
    }
    // Half a second at 60 frames a second is 30 frames, with one frame of tolerance either way.
    EXPECT_GE(frames, 29);
    EXPECT_LE(frames, 31);
    EXPECT_TRUE(game->Logged("SHOW AD XXX"));
}

// The leaderboard receives the best score, not the score of the run: with a stored best of 5, a
// run of 2 reports 5. The banner needs a strictly higher score, so neither an equal score nor a
// first run of 0 brings it up.
TEST_F(LostScriptTest, BestScoreLeaderboardReportAndTheNewBestBanner) {
    struct Case {
        std::vector<std::pair<std::string, int32_t>> stored;
        int score;
        int32_t best;
        bool newBest;
    };
    const Case cases[] = {
        {{}, 0, 0, false},
        {{{"best", 5}}, 2, 5, false},
        // Equal to the best: unchanged, and reported all the same.
        {{{"best", 2}}, 2, 2, false},
        {{{"best", 1}}, 3, 3, true},
        {{}, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("score " + std::to_string(c.score));
        // The fake outlives each Boot, and the check below expects exactly one report for this
        // game over.
        games.reports.clear();
        Boot(WithPrefs(c.stored));
        PlayAndDieAt(c.score);
        ASSERT_EQ(Hud().scoreInt, c.score);
        EXPECT_EQ(game->Prefs().GetInt("best"), c.best);
        EXPECT_EQ(games.reports, std::vector<int64_t>{c.best});
        EXPECT_EQ(Lost().bestText->text, "Highscore - " + std::to_string(c.best));
        EXPECT_EQ(Lost().newBest->ActiveInHierarchy(), c.newBest);
        // Gone with the screen: the next run's game over decides afresh.
        game->Tap();
        ASSERT_TRUE(StepUntilState(State::Ingame, 60));
        EXPECT_FALSE(Lost().newBest->ActiveSelf());
    }
    EXPECT_EQ(games.boards.back(), "board-best");
}

TEST_F(LostScriptTest, IntroTakesOnePointOneSecondsAndIgnoresTapsAndBack) {
    Boot();
    AutoplayBot bot({0, 0, 1});
    ASSERT_TRUE(StepWithBot(bot, [] { return MainState::GetState() == State::Waiting; }));
    const Ref<MainObjControl> world(MainObjControl::Instant());
    EXPECT_TRUE(Shown(Lost()));
    int frames = 0;
    while (game->State() == State::Waiting && frames < 200) {
        // Taps fall on frames 0, 10, 20 and back keys on 5, 15, 25, so the two inputs never share
        // a frame and each is tried throughout the intro.
        if (frames % 10 == 0) {
            game->Tap();
        }
        if (frames % 10 == 5) {
            game->Back();
        }
        game->Step();
        ++frames;
        EXPECT_FALSE(Fading());
    }
    EXPECT_EQ(game->State(), State::GameOver);
    // 1.1 seconds at 60 frames a second is 66 frames; the bounds leave room for a frame or two of
    // rounding.
    EXPECT_GE(frames, 65);
    EXPECT_LE(frames, 68);
    // The same world is still alive, so none of the ignored inputs caused a reload.
    EXPECT_TRUE(world);
    EXPECT_FALSE(MainObjControl::Instant()->camCrt == nullptr);
    EXPECT_FLOAT_EQ(Lost().bestText->color.a, 1.0f);
    EXPECT_EQ(Lost().buttonPanel->GetTransform().LocalScale(), Vec3(1.0f));
}

TEST_F(LostScriptTest, TryAgainTapStartsANewRunWithoutShowingHome) {
    Boot();
    PlayAndDieAt(2);
    // Hidden by hand so that finding it active at the end proves that trying again restores it.
    Canvas().AgainBut->SetActive(false);
    const Ref<MainObjControl> world(MainObjControl::Instant());
    game->Tap();
    game->Step();
    EXPECT_TRUE(Fading());
    bool homeSeen = false;
    ASSERT_TRUE(game->StepUntil(
        [&] {
            // Sampled inside the condition, because a home screen that flashed up during the
            // reload would be gone by the time the run starts.
            homeSeen |= Shown(Home());
            return game->State() == State::Ingame;
        },
        60));
    EXPECT_FALSE(homeSeen);
    EXPECT_FALSE(world);
    EXPECT_EQ(Hud().scoreInt, 0);
    EXPECT_TRUE(Canvas().AgainBut->ActiveSelf());
    EXPECT_FALSE(Shown(Lost()));
}

TEST_F(LostScriptTest, ControlsAfterTheIntroDoNotAlsoTryAgain) {
    Boot();
    PlayAndDieAt(0);
    // With no video loaded the click has no effect but a log line. It must not also count as the
    // tap that tries again.
    Click("LostScript.ShowRewardedAd");
    EXPECT_TRUE(game->Logged("Reward ad not loaded"));
    EXPECT_EQ(ads.video.shows, 0);
    // Gives a wrongly started retry half a second to show itself as a fade or a change of state.
    game->Step(30);
    EXPECT_EQ(game->State(), State::GameOver);
    EXPECT_FALSE(Fading());

    Click("LostScript.HomeButton");
    bool ingameSeen = false;
    ASSERT_TRUE(game->StepUntil(
        [&] {
            ingameSeen |= game->State() == State::Ingame;
            return game->State() == State::Home;
        },
        60));
    EXPECT_FALSE(ingameSeen);
    game->Step(5);
    EXPECT_EQ(game->State(), State::Home);
    EXPECT_TRUE(Shown(Home()));
    EXPECT_FALSE(Shown(Lost()));
    EXPECT_FALSE(Shown(Hud()));
}

TEST_F(LostScriptTest, ContinueVideoGoesOnWithTheScoreOnANewRoad) {
    ads.video.loaded = true;
    Boot();
    // Several screen resets first: a lost run and a return home.
    PlayAndDieAt(0);
    Click("LostScript.HomeButton");
    ASSERT_TRUE(StepUntilState(State::Home, 60));
    // The earlier reloads each had the chance to leave another subscription behind. With two live
    // ones, a single video would be rewarded twice.
    EXPECT_EQ(ads.video.SubscriptionsOf(Lost()), 1);

    PlayAndDieAt(3);
    // Taken from the preferences after the game over, to be compared with what the continued run's
    // HUD starts from.
    const int32_t coins = game->Prefs().GetInt("coins");
    ASSERT_TRUE(Lost().newBest->ActiveSelf());
    Click("LostScript.ShowRewardedAd");
    ASSERT_EQ(ads.video.shows, 1);
    const Ref<MainObjControl> world(MainObjControl::Instant());
    ads.video.DeliverReward();
    EXPECT_TRUE(game->Logged("You have been rewarded"));
    ASSERT_TRUE(StepUntilState(State::Ingame, 10));
    // Continuing builds a new world; only the score and coins are carried over, not the road the
    // ball was lost on.
    EXPECT_FALSE(world);
    EXPECT_EQ(Hud().scoreInt, 3);
    EXPECT_EQ(Hud().scoreTxt->text, "3");
    // Back at its run place and size, off the road the player must read.
    EXPECT_EQ(Hud().recScore->anchoredPosition, Hud().from);
    EXPECT_EQ(Hud().recScore->GetTransform().LocalScale(), Hud().fromScale);
    EXPECT_EQ(Hud().coinsint, coins);
    EXPECT_EQ(Hud().SpeedTxt->text, "x1");
    EXPECT_EQ(Hud().maximum, 5);
    EXPECT_FALSE(Canvas().AgainBut->ActiveSelf());
    EXPECT_FALSE(Shown(Lost()));
    EXPECT_TRUE(Shown(Hud()));
    // The text is transparent and the panel has no width again, so the next game over can play its
    // intro from the start.
    EXPECT_FLOAT_EQ(Lost().bestText->color.a, 0.0f);
    EXPECT_EQ(Lost().buttonPanel->GetTransform().LocalScale(), Vec3(0.0f, 1.0f, 1.0f));
    EXPECT_FALSE(Lost().newBest->ActiveSelf());

    // The continued run goes on from 3 to 5, which becomes the best. It counts as a played run of
    // its own: the deaths at 0, 3 and 5 make three.
    PlayAndDieAt(5);
    EXPECT_EQ(game->Prefs().GetInt("best"), 5);
    EXPECT_EQ(game->Prefs().GetInt("played"), 3);
    // The continue offer is gone after one use, so a run cannot be prolonged by video twice.
    EXPECT_FALSE(game->HasControl("LostScript.ShowRewardedAd"));
}

// The shared video rewards every subscriber; a video this screen did not show leaves the run.
TEST_F(LostScriptTest, RewardOfAVideoAnotherComponentShowedLeavesTheRunScene) {
    Boot();
    const Ref<MainObjControl> world(MainObjControl::Instant());
    // Names the home screen as the one that showed the video, without any call to Show. The reward
    // then reaches live subscribers with a token that is not the game-over screen's.
    ads.video.shownBy = Home().LifeToken();
    ads.video.DeliverReward();
    game->Step(10);
    EXPECT_TRUE(world);
    EXPECT_FALSE(game->Logged("You have been rewarded"));
    EXPECT_EQ(game->State(), State::Home);
    EXPECT_TRUE(Shown(Home()));
    EXPECT_FALSE(Shown(Hud()));
}

// The n-th game over counts from the start of the engine core: a new core (a new test, a
// restarted game) starts the cadence again, whatever ran before it.
TEST_F(LostScriptTest, TheAdCadenceStartsAgainWithANewEngineCore) {
    Boot();
    PlayAndDieAt(0);
    PlayAndDieAt(0);
    ASSERT_EQ(ads.interstitialShows, 1);
    // If the count carried on, the first pass would hold game overs 3 and 4 and show nothing. A
    // fresh count makes the second game over of each pass show one.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        Boot();
        ads.interstitialShows = 0;
        PlayAndDieAt(0);
        // Waits a full second, past the half-second delay of the interstitial, so that a late one
        // would be noticed.
        game->Step(60);
        EXPECT_EQ(ads.interstitialShows, 0);
        PlayAndDieAt(0);
        game->Step(60);
        EXPECT_EQ(ads.interstitialShows, 1);
    }
}
