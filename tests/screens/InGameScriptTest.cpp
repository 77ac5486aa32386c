/*
 * Exercises the in-game HUD on its own, with a hand-built object tree and an in-memory store in
 * place of the full game. Reset starts a run from the stored values, UpScoreTxt scores one corner
 * and pays its coins, and MoveScoreDown tallies the run back into the store. The score before a
 * step selects the tier, which sets the pay, the progress bar and the popups shown. Tier progress
 * lives in the HUD between runs and is cleared by the tally, so the order of these calls matters.
 */
#include "screens/InGameScript.h"
#include "engine/EngineCore.h"
#include "engine/MemoryPrefs.h"
#include "platform/Prefs.h"
#include "platform/Rendering.h"
#include "platform/Ui.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>

namespace {
constexpr float kStep = 1.0f / 60.0f;

class InGameScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineCore::Reset();
        // Set before the HUD is spawned, so the HUD never runs without this store. gtest builds a
        // new fixture for each test, which gives every test an empty one.
        SetPrefs(&prefs);
        hud = &SpawnHud();
        EngineCore::Get().RunFrame(kStep);
    }
    // The engine is reset while `prefs` still exists, since members are destroyed after TearDown.
    void TearDown() override { EngineCore::Reset(); }

    static SceneObject& Child(const char* name, SceneObject& parent) {
        SceneObject& o = Objects::Create(name, &parent.GetTransform());
        o.Add<RectTransform>();
        return o;
    }
    static Text& TextChild(const char* name, SceneObject& parent) {
        return Child(name, parent).Add<Text>();
    }
    static SceneObject& Popup(const char* name, SceneObject& parent) {
        SceneObject& o = Child(name, parent);
        o.Add<Image>();
        o.Add<UiAnimation>().keys = {{0.0f, Vec3(0.5f), 0.0f}, {0.3f, Vec3(1.0f), 1.0f}};
        // Starts hidden, so a popup that a test finds active was shown by a scoring step.
        o.SetActive(false);
        return o;
    }
    static InGameScript& SpawnHud() {
        Template t([](Transform* parent) -> SceneObject& {
            SceneObject& o = Objects::Create("HUD", parent);
            o.Add<Canvas>();
            auto& s = o.Add<InGameScript>();
            s.plusone = &TextChild("plusone", o);
            s.times3 = &TextChild("times3", o);
            // Hidden in the scene; only the tally hides it again.
            s.times3->Owner().SetActive(false);
            s.scoreTxt = &TextChild("score", o);
            // The rect belongs to the score text itself, so moving it in the tally moves the
            // visible score.
            s.recScore = s.scoreTxt->Owner().Get<RectTransform>();
            s.coinsTxt = &TextChild("coins", o);
            s.SpeedTxt = &TextChild("speed", o);
            s.mask = &Child("mask", o).Add<Image>();
            s.ScreenEdges = &Popup("ScreenEdges", o);
            s.ScreenEdges2 = &Popup("ScreenEdges2", o);
            s.coinup1 = &Popup("coinup1", o);
            s.coinup2 = &Popup("coinup2", o);
            s.coinup3 = &Popup("coinup3", o);
            s.turnHint = &Child("turnHint", o);
            // Half a second is 30 frames of kStep for the way from y 700 down to 360. The tally
            // test runs 40 frames to be past the end.
            s.scoreDuration = 0.5f;
            s.from = Vec2(0.0f, 700.0f);
            s.to = Vec2(0.0f, 360.0f);
            s.fromScale = Vec3(0.6f, 0.6f, 1.0f);
            return o;
        });
        return *Objects::Spawn(t).Get<InGameScript>();
    }

    // One scoring step; returns the coins it paid.
    int32_t Step() {
        // Measures the pay as the change of the balance, so it also works when a run starts with
        // stored coins.
        const int32_t before = hud->coinsint;
        hud->UpScoreTxt();
        return hud->coinsint - before;
    }
    static bool Shown(SceneObject* o) { return o->ActiveSelf(); }
    float Fill() {
        // Runs a frame before reading, so that the bar has taken over the counters of the last
        // step.
        EngineCore::Get().RunFrame(kStep);
        return hud->mask->FillAmount();
    }

    MemoryPrefs prefs;
    InGameScript* hud = nullptr;
};
} // namespace

TEST_F(InGameScriptTest, TierTableOfAFreshRun) {
    struct Row {
        int32_t s;
        int32_t coins;
        int32_t current;
        int32_t maximum;
        bool coinup1, coinup2, coinup3, plusOne, times3, edges, edges2;
    };
    // `s` is the score before the step. The step from 4 enters the second tier and restarts the
    // bar at 1 of 10, the step from 14 enters the third. That crossing pays 4 once, and the steps
    // after it pay 3.
    const Row rows[] = {
        {0, 1, 1, 5, true, false, false, false, false, false, false},
        {3, 1, 4, 5, true, false, false, false, false, false, false},
        {4, 2, 1, 10, false, true, false, true, false, true, false},
        {5, 2, 2, 10, false, true, false, true, false, true, false},
        {13, 2, 10, 10, false, true, false, true, false, true, false},
        {14, 4, 1, 10, false, false, true, false, true, false, true},
        {15, 3, 2, 10, false, false, true, false, true, false, true},
        {16, 3, 3, 10, false, false, true, false, true, false, true},
    };
    hud->Reset(true);
    for (int32_t s = 0; s <= 16; ++s) {
        ASSERT_EQ(hud->scoreInt, s);
        const int32_t paid = Step();
        for (const Row& r : rows) {
            if (r.s != s) {
                continue;
            }
            SCOPED_TRACE("s = " + std::to_string(s));
            EXPECT_EQ(paid, r.coins);
            EXPECT_EQ(hud->current, r.current);
            EXPECT_EQ(hud->maximum, r.maximum);
            EXPECT_EQ(Shown(hud->coinup1), r.coinup1);
            EXPECT_EQ(Shown(hud->coinup2), r.coinup2);
            EXPECT_EQ(Shown(hud->coinup3), r.coinup3);
            EXPECT_EQ(Shown(&hud->plusone->Owner()), r.plusOne);
            EXPECT_EQ(Shown(&hud->times3->Owner()), r.times3);
            EXPECT_EQ(Shown(hud->ScreenEdges), r.edges);
            EXPECT_EQ(Shown(hud->ScreenEdges2), r.edges2);
        }
        // Checks the pay for the scores between the rows too, so a tier border cannot shift
        // unnoticed.
        EXPECT_EQ(paid, s < 4 ? 1 : s < 14 ? 2 : s == 14 ? 4 : 3) << "s = " << s;
    }
    EXPECT_EQ(hud->scoreTxt->text, "17");
    EXPECT_EQ(hud->coinsTxt->text, std::to_string(hud->coinsint));
    // Steps 0 to 3 pay 1, 4 to 13 pay 2, 14 pays 4, and 15 and 16 pay 3: 4 + 20 + 4 + 6 = 34.
    EXPECT_EQ(hud->coinsint, 4 * 1 + 10 * 2 + 4 + 2 * 3);
}

TEST_F(InGameScriptTest, ProgressBarFillsToFourFifthsThenRestartsAndStaysFullFrom24) {
    hud->Reset(true);
    // The first four steps show 1 to 4 of 5. The fifth already belongs to the next tier and shows
    // 1 of 10, so the bar falls from 0.8 to 0.1 without ever being full.
    const float expected[] = {0.2f, 0.4f, 0.6f, 0.8f, 0.1f, 0.2f};
    for (float fill : expected) {
        Step();
        EXPECT_FLOAT_EQ(Fill(), fill);
    }
    while (hud->scoreInt < 15) {
        Step();
    }
    EXPECT_FLOAT_EQ(Fill(), 0.1f);
    // The third tier starts with 1 of 10 at score 15, so score 24 is 10 of 10.
    while (hud->scoreInt < 24) {
        Step();
    }
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    Step();
    // The counter goes on past its maximum of 10 while the shown fill stays at 1.
    EXPECT_EQ(hud->current, 11);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
}

TEST_F(InGameScriptTest, SpeedTextAdvancesOnOddScoresInExactHundredths) {
    // The tally leaves "x1" behind after a run. This HUD has had no tally yet, so the text is set
    // by hand.
    hud->SpeedTxt->text = "x1";
    hud->Reset(true);
    // The text gains 0.01 when the new score is odd: 1 gives x1.01, 2 keeps it, 3 gives x1.02.
    const char* expected[] = {"x1.01", "x1.01", "x1.02", "x1.02", "x1.03"};
    for (const char* text : expected) {
        Step();
        EXPECT_EQ(hud->SpeedTxt->text, text) << "score " << hud->scoreInt;
    }
    while (hud->scoreInt < 19) {
        Step();
    }
    // Ten additions of 0.01: a full-precision print would show 1.0999999999999999.
    EXPECT_EQ(hud->SpeedTxt->text, "x1.1");
    // Two steps are needed, as the first reaches the even score 20 and changes nothing.
    Step();
    Step();
    EXPECT_EQ(hud->SpeedTxt->text, "x1.11");
    // Long runs: summed 0.01s had drifted to x3.29999999999999 by score 459.
    const std::pair<int32_t, const char*> later[] = {
        {199, "x2"}, {201, "x2.01"}, {459, "x3.3"}, {461, "x3.31"}, {1999, "x11"}};
    // The scores must be listed in rising order, because the run only counts upwards. At 459 there
    // have been 230 odd scores, and 1 + 2.30 is x3.3.
    for (const auto& [score, text] : later) {
        while (hud->scoreInt < score) {
            Step();
        }
        EXPECT_EQ(hud->SpeedTxt->text, text) << "score " << score;
    }
}

TEST_F(InGameScriptTest, SkinSevenDoublesTheScoreAndLeavesTheSpeedText) {
    // Stored before Reset, so the run starts with the skin already chosen.
    prefs.SetInt("Skin", 7);
    hud->SpeedTxt->text = "x1";
    hud->Reset(true);
    // A step adds 2, so the scores before the steps are 0, 2, 4 and so on. The tier follows the
    // score and not the number of corners: the third corner already pays 2, and the eighth, from
    // 14, pays the 4.
    const int32_t coins[] = {1, 1, 2, 2, 2, 2, 2, 4, 3};
    for (size_t i = 0; i < std::size(coins); ++i) {
        ASSERT_EQ(hud->scoreInt, int32_t(2 * i));
        EXPECT_EQ(Step(), coins[i]) << "s = " << 2 * i;
    }
    EXPECT_EQ(hud->scoreInt, 18);
    // Every score reached here is even, and the text advances on odd ones only.
    EXPECT_EQ(hud->SpeedTxt->text, "x1");
}

TEST_F(InGameScriptTest, TallyStoresTheRunClearsTiersAndMovesTheScore) {
    prefs.SetInt("coins", 10);
    prefs.SetInt("played", 4);
    hud->Reset(true);
    for (int i = 0; i < 15; ++i) {
        Step();
    }
    // The balance already includes the 10 stored coins: 10 + 4 + 20 + 4 = 38. The tally must store
    // this value as it is, as adding it to the stored 10 would count those coins twice.
    const int32_t total = hud->coinsint;
    hud->MoveScoreDown();
    EXPECT_EQ(prefs.GetInt("played"), 5);
    EXPECT_EQ(prefs.GetInt("coins"), total);
    EXPECT_EQ(prefs.GetInt("score"), 0);
    // Reading a missing key can also give 0, so this shows that the tally really wrote the score.
    EXPECT_TRUE(prefs.HasKey("score"));
    EXPECT_EQ(hud->SpeedTxt->text, "x1");
    EXPECT_FALSE(Shown(&hud->times3->Owner()));
    EXPECT_FALSE(Shown(hud->coinup3));
    EXPECT_FALSE(Shown(hud->ScreenEdges2));
    // The run's score and balance stay on show.
    EXPECT_EQ(hud->scoreTxt->text, "15");
    EXPECT_EQ(hud->scoreInt, 15);
    // First pass in the same frame: already on its way from `from`.
    EXPECT_GT(hud->recScore->anchoredPosition.y, 360.0f);
    EXPECT_LT(hud->recScore->anchoredPosition.y, 700.0f);
    for (int i = 0; i < 40; ++i) {
        EngineCore::Get().RunFrame(kStep);
    }
    EXPECT_EQ(hud->recScore->anchoredPosition, Vec2(0.0f, 360.0f));
    EXPECT_EQ(hud->recScore->GetTransform().LocalScale(), Vec3(1.0f));

    // The next run starts fresh: score from the stored 0, tier and multiplier cleared.
    hud->Reset(true);
    EXPECT_EQ(hud->recScore->anchoredPosition, Vec2(0.0f, 700.0f));
    EXPECT_EQ(hud->recScore->GetTransform().LocalScale(), Vec3(0.6f, 0.6f, 1.0f));
    // A pay of 1 and a bar at 1 of 5 show that the tally cleared the tiers of the last run. Reset
    // alone does not do that, as the test of a run left without a tally shows.
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(hud->maximum, 5);
    EXPECT_EQ(hud->current, 1);
    EXPECT_EQ(hud->SpeedTxt->text, "x1.01");
}

TEST_F(InGameScriptTest, FirstScoredCornerTeachesTheTurnAndHidesTheHint) {
    hud->Reset(true);
    // The hint changes when a frame runs and not within Reset or the scoring step, so a frame
    // comes before each look at it.
    EngineCore::Get().RunFrame(kStep);
    EXPECT_TRUE(hud->turnHint->ActiveSelf());
    Step();
    EngineCore::Get().RunFrame(kStep);
    EXPECT_FALSE(hud->turnHint->ActiveSelf());
    EXPECT_EQ(prefs.GetInt("turnlearned"), 1);
    // Hidden at once after every later reset, with the learned flag kept.
    hud->Reset(true);
    EngineCore::Get().RunFrame(kStep);
    EXPECT_FALSE(hud->turnHint->ActiveSelf());
}

TEST_F(InGameScriptTest, ARunAtScoreZeroStillCountsAsPlayed) {
    prefs.SetInt("coins", 7);
    hud->Reset(true);
    // Tallied without a single step: the run is counted and the balance is written back unchanged.
    hud->MoveScoreDown();
    EXPECT_EQ(prefs.GetInt("played"), 1);
    EXPECT_EQ(prefs.GetInt("coins"), 7);
}

TEST_F(InGameScriptTest, ResetReadsTheStoreButLeavesTheCoinText) {
    prefs.SetInt("coins", 40);
    hud->Setcoinstxt(12);
    // The argument decides whether the HUD is shown, while the stored values are read either way.
    // The coin text keeps its 12 although the balance is 40. The next scoring step would bring it
    // up to date.
    hud->Reset(false);
    EXPECT_EQ(hud->scoreInt, 0);
    EXPECT_EQ(hud->coinsint, 40);
    EXPECT_EQ(hud->coinsTxt->text, "12");
    EXPECT_EQ(hud->scoreTxt->text, "0");
    EXPECT_FALSE(hud->Owner().ActiveSelf());
}

TEST_F(InGameScriptTest, RunLeftWithoutTallyCarriesThePassedSecondTier) {
    hud->Reset(true);
    for (int i = 0; i < 15; ++i) {
        Step();
    }
    // Left through the pause screen: no tally, only a reset.
    hud->Reset(true);
    // After a tally, the steps from 4 to 13 would pay 2. Here the second tier still counts as
    // passed from the run before, so they pay 1 like the first four.
    for (int32_t s = 0; s < 14; ++s) {
        EXPECT_EQ(Step(), 1) << "s = " << s;
    }
    EXPECT_FALSE(Shown(&hud->plusone->Owner()));
    // The step from 14 pays 3 rather than the 4 it pays in a fresh run, as the extra coin is
    // missing along with the second tier.
    EXPECT_EQ(Step(), 3);
}

TEST_F(InGameScriptTest, CoinTotalSaturatesAtTheUpperLimit) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    prefs.SetInt("coins", kMax - 2);
    hud->Reset(true);
    // The six steps would pay 1 + 1 + 1 + 1 + 2 + 2 = 8 with room for only 2. The limit is reached
    // at the second step, and the other four must leave the total there instead of wrapping to a
    // negative number.
    for (int i = 0; i < 6; ++i) {
        Step();
    }
    EXPECT_EQ(hud->coinsint, kMax);
    EXPECT_EQ(hud->coinsTxt->text, std::to_string(kMax));
}

TEST_F(InGameScriptTest, ScoringStepNudgesTheCameraTowardsThirteen) {
    Template t([](Transform* parent) -> SceneObject& {
        SceneObject& o = Objects::Create("Camera", parent);
        o.Add<Camera>().orthographicSize = 10.0f;
        return o;
    });
    Camera* camera = Objects::Spawn(t).Get<Camera>();
    // The main camera is global, so it is cleared again right after the step, before a check could
    // fail, and no later test meets this one.
    Camera::SetMain(camera);
    hud->Reset(true);
    // Scoring runs no frame of its own, so the nudge uses the 1/60 s of the frame from SetUp. A
    // sixth of the way from 10 to 13 gives 10.5.
    Step();
    Camera::SetMain(nullptr);
    // Lerp(10, 13, 1/60 x 10).
    EXPECT_FLOAT_EQ(camera->orthographicSize, 10.0f + 3.0f * (10.0f / 60.0f));
}
