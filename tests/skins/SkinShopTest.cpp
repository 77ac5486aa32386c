// The skin shop driven through its real controls: purchases, selection, the reward unlock, the
// balance, the two messages, and the ball wearing the chosen shape.
#include "actors/PlayerControl.h"
#include "platform/Rendering.h"
#include "platform/Ui.h"
#include "scenes/Meshes.h"
#include "scenes/SkinMeshes.h"
#include "screens/InGameScript.h"
#include "screens/MainCanvas.h"
#include "skins/SkinChanger.h"
#include "skins/SkinTable.h"
#include "support/TestGame.h"
#include "world/MainObjControl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
using State = MainState::State;
using StoredPrefs = std::vector<std::pair<std::string, int32_t>>;

class SkinShopTest : public ::testing::Test {
protected:
    void TearDown() override {
        game.reset();
        Camera::SetMain(nullptr);
    }

    // Starts a game whose stored preferences are in place before any of its code runs. Tests may
    // call it repeatedly to start over with other values.
    void Boot(StoredPrefs prefs = {}, std::optional<AutoplayBot::Config> autoplay = {}) {
        // Without this the assignment below would build the new game while the old one was still
        // alive.
        game.reset();
        Camera::SetMain(nullptr);
        TestGame::Options options;
        options.prefs = std::move(prefs);
        options.autoplay = autoplay;
        game = std::make_unique<TestGame>(options);
        game->Step(3);
    }
    void OpenShop() {
        Press("StartGameScript.DisplayText");
        ASSERT_EQ(game->State(), State::Waiting);
        ASSERT_TRUE(Objects::FindByName("Skin"));
    }
    // A click through the input path, then the frames its press animation takes to act.
    void Press(const std::string& control) {
        // A failed ASSERT in a helper returns from the helper alone; the calling test runs on.
        ASSERT_TRUE(game->HasControl(control)) << control;
        game->Click(control);
        game->Step(8);
    }
    // A key that was never stored is expected to read as 0, which is how the tests check for a
    // shape not yet bought.
    int32_t Pref(const char* key) { return game->Prefs().GetInt(key); }
    // Looked up on every call, because each Boot brings a new shop object. The result is not
    // checked for null, so the shop must be open.
    static SkinChanger& Shop() { return *Objects::FindByName("Skin")->Get<SkinChanger>(); }
    static bool Playing(SceneObject* message) { return message->Get<UiAnimation>()->Playing(); }
    // How large a message stands: 0 is gone, 1 full size.
    static float Shown(SceneObject* message) { return message->GetTransform().LocalScale().x; }
    // Meshes are compared by address, not by content. The tests rely on Meshes::Sphere and
    // SkinMeshes::Of returning the same object for the same request.
    static const Mesh* BallMesh() {
        return MainObjControl::Instant()->playerCrt->Owner().Get<MeshFilter>()->mesh.get();
    }
    static const Mesh* ShapeMesh(SkinShape shape) { return SkinMeshes::Of(shape).get(); }

    std::unique_ptr<TestGame> game;
};
} // namespace

TEST_F(SkinShopTest, PurchasesAndSelectionFollowTheFlagsAndTheBalance) {
    // Each row gives the stored preferences, the control to press and what must hold afterwards:
    // the balance, one ownership flag, the selected index and which of the two messages plays. The
    // Capsule row starts with 750 coins and ends with 250, so the price is 500; the Cylinder row
    // has 499, and its balance, flag and selection stay as they were. Having exactly the price is
    // enough, as the Cube row with 100 shows.
    const struct {
        const char* what;
        StoredPrefs before;
        const char* control;
        int32_t coins;
        const char* flag;
        int32_t flagAfter;
        int32_t skin;
        bool bought;
        bool short_;
    } cases[] = {
        {"Cube with its price",
         {{"coins", 100}},
         "SkinChanger.Cube",
         0,
         "paid2",
         1,
         1,
         true,
         false},
        {"Cube one coin short",
         {{"coins", 99}, {"Skin", 3}},
         "SkinChanger.Cube",
         99,
         "paid2",
         0,
         3,
         false,
         true},
        {"Capsule", {{"coins", 750}}, "SkinChanger.Capsule", 250, "paid1", 1, 2, true, false},
        {"Torus", {{"coins", 1000}}, "SkinChanger.Torus", 0, "paid3", 1, 5, true, false},
        {"Cylinder short",
         {{"coins", 499}},
         "SkinChanger.Cylinder",
         499,
         "paid6",
         0,
         0,
         false,
         true},
        {"Bucky with 10000",
         {{"coins", 10000}},
         "SkinChanger.Bucky",
         0,
         "paid5",
         1,
         7,
         true,
         false},
        {"owned Capsule, no coins",
         {{"paid1", 1}, {"Skin", 5}},
         "SkinChanger.Capsule",
         0,
         "paid1",
         1,
         2,
         false,
         false},
        {"Sphere is free",
         {{"coins", 40}, {"Skin", 1}},
         "SkinChanger.Sphere",
         40,
         "paid1",
         0,
         3,
         false,
         false},
        {"Spike before the reward",
         {{"coins", 5000}, {"Skin", 6}},
         "SkinChanger.Spike",
         5000,
         "paid4",
         0,
         6,
         false,
         false},
        {"Spike unlocked", {{"paid4", 1}}, "SkinChanger.Spike", 0, "paid4", 1, 4, false, false},
    };
    // Each row boots its own game, so coins and flags from one row cannot reach the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Boot(c.before);
        OpenShop();
        Press(c.control);
        EXPECT_EQ(Pref("coins"), c.coins);
        EXPECT_EQ(Pref(c.flag), c.flagAfter);
        EXPECT_EQ(Pref("Skin"), c.skin);
        EXPECT_EQ(Playing(Shop().boughttext), c.bought);
        EXPECT_EQ(Playing(Shop().notEnoughTokensText), c.short_);
        // The label gets one more frame to catch up with the balance.
        game->Step();
        EXPECT_EQ(Shop().coinsTxt->text, ": " + std::to_string(c.coins));
    }
}

TEST_F(SkinShopTest, BallWearsTheChosenShapeInTheNextFrameAndAfterTheShopCloses) {
    Boot({{"coins", 100}});
    const Mesh* own = BallMesh();
    EXPECT_EQ(own, Meshes::Sphere(16, 24).get());
    OpenShop();
    // Click is used instead of Press, which would run eight frames at once. Here the test must
    // stop at the first frame that has the new index and then allow exactly one more for the mesh.
    game->Click("SkinChanger.Cube");
    ASSERT_TRUE(game->StepUntil([&] { return Pref("Skin") == 1; }, 30));
    game->Step();
    EXPECT_EQ(BallMesh(), ShapeMesh(SkinShape::Cube));

    // Closing reloads the run scene: the new ball puts the shape on when it is created.
    Press("StartGameScript.CloseSkins");
    ASSERT_TRUE(game->StepUntil([&] { return game->State() == State::Home; }, 120));
    EXPECT_EQ(BallMesh(), ShapeMesh(SkinShape::Cube));
}

TEST_F(SkinShopTest, BallMeshFollowsTheStoredIndex) {
    const Mesh* own = Meshes::Sphere(16, 24).get();
    Boot({{"Skin", 9}});
    EXPECT_EQ(BallMesh(), own) << "an index outside the table changes nothing";
    for (const auto& row : SkinTable::Rows()) {
        // The index is written straight to the preferences, past the shop, so the ball itself has
        // to notice the change within one frame.
        game->Prefs().SetInt("Skin", row.index);
        game->Step();
        EXPECT_EQ(BallMesh(), ShapeMesh(row.shape)) << row.name;
    }
    // The Torus goes on first so that keeping the mesh can be told from falling back to the plain
    // sphere.
    game->Prefs().SetInt("Skin", 5);
    game->Step();
    game->Prefs().SetInt("Skin", 0);
    game->Step(3);
    EXPECT_EQ(BallMesh(), ShapeMesh(SkinShape::Torus)) << "0 keeps the mesh the ball has";
}

TEST_F(SkinShopTest, MessagesPlayOverTheCardsWithoutBlockingThem) {
    // The balance is too small for Bucky at 10000 but covers the Torus: 1120 - 1000 leaves 120.
    Boot({{"coins", 1120}});
    OpenShop();
    Press("SkinChanger.Bucky");
    ASSERT_TRUE(Playing(Shop().notEnoughTokensText));
    // The Torus card lies under the messages: it still takes the click while one plays.
    Press("SkinChanger.Torus");
    EXPECT_EQ(Pref("Skin"), 5);
    EXPECT_EQ(Pref("coins"), 120);
    // The purchase starts its own message without cutting the refusal short, so both play
    // together.
    EXPECT_TRUE(Playing(Shop().notEnoughTokensText));
    EXPECT_TRUE(Playing(Shop().boughttext));
    // Both are seen at full size, and gone again a couple of seconds later.
    game->StepSeconds(0.2f);
    EXPECT_NEAR(Shown(Shop().boughttext), 1.0f, 0.12f);
    EXPECT_NEAR(Shown(Shop().notEnoughTokensText), 1.0f, 0.12f);
    game->StepSeconds(2.0f);
    EXPECT_FALSE(Playing(Shop().boughttext));
    EXPECT_EQ(Shown(Shop().boughttext), 0.0f);
    EXPECT_EQ(Shown(Shop().notEnoughTokensText), 0.0f);
}

TEST_F(SkinShopTest, WithoutAVideoTheSpikeOfferDoesNothing) {
    // Coins and index start at values other than 0, so a reset would show up as well as a
    // purchase.
    Boot({{"coins", 20}, {"Skin", 6}});
    OpenShop();
    Press("SkinChanger.ShowRewardedAd");
    Press("SkinChanger.Spike");
    EXPECT_EQ(Pref("paid4"), 0);
    EXPECT_EQ(Pref("Skin"), 6);
    EXPECT_EQ(Pref("coins"), 20);
    EXPECT_FALSE(game->Logged("You have been rewarded"));
}

TEST_F(SkinShopTest, CardsShowPriceOwnedAndSelected) {
    Boot({{"paid1", 1}, {"Skin", 2}});
    OpenShop();
    game->Step();
    // Builds the object's name from the card's, so "Capsule" reads the text of "SkinCapsuleState".
    auto state = [](const char* name) {
        return Objects::FindByName(std::string("Skin") + name + "State")->Get<Text>()->text;
    };
    // A card without a price has no coin object at all, so a failed lookup is the expected answer
    // for it.
    auto coinShown = [](const char* name) {
        return Objects::FindByName(std::string("Skin") + name + "Coin") != nullptr;
    };
    // The Capsule is both owned (paid1 is 1) and worn (Skin is 2), and "selected" takes precedence
    // over "owned". The Sphere counts as owned although no flag is stored for it.
    EXPECT_EQ(state("Capsule"), "selected");
    EXPECT_EQ(state("Sphere"), "owned");
    EXPECT_EQ(state("Cube"), "100");
    EXPECT_TRUE(coinShown("Cube"));
    EXPECT_FALSE(coinShown("Sphere"));
    EXPECT_EQ(state("Bucky"), "10000");
    EXPECT_EQ(state("Spike"), "video");
}

// The ball's own mesh is a sphere: with no shape chosen (or an index outside the table) the
// Sphere card is the one shown as worn. The doubling shape says so on its card.
TEST_F(SkinShopTest, ANewInstallShowsTheSphereWornAndBuckySaysItDoublesPoints) {
    for (const StoredPrefs& prefs : {StoredPrefs{}, StoredPrefs{{"Skin", 9}}}) {
        Boot(prefs);
        OpenShop();
        game->Step();
        EXPECT_EQ(Objects::FindByName("SkinSphereState")->Get<Text>()->text, "selected");
        EXPECT_EQ(Objects::FindByName("SkinCubeState")->Get<Text>()->text, "100");
    }
    // The shop from the last pass is still open here, so these two checks see the game booted with
    // index 9.
    EXPECT_EQ(Objects::FindByName("SkinBuckyPoints")->Get<Text>()->text, "2x POINTS");
    EXPECT_EQ(Objects::FindByName("SkinCubePoints"), nullptr);
}

// Coins earned by the autoplay bot buy a shape on the real screens; an unaffordable one then
// changes nothing.
TEST_F(SkinShopTest, CoinsFromARunBuyAShape) {
    AutoplayBot::Config bot;
    bot.dieAt = 40;
    Boot({}, bot);
    // 60 * 240 = 14400 frames is only an upper bound; the wait ends as soon as the game is over.
    ASSERT_TRUE(game->StepUntil([&] { return game->State() == State::GameOver; }, 60 * 240));
    game->StepSeconds(1.5f);
    ASSERT_GE(Pref("coins"), 100);
    Press("LostScript.HomeButton");
    ASSERT_TRUE(game->StepUntil([&] { return game->State() == State::Home; }, 240));
    game->Step(5);
    // With the payout of the best-score challenge the home screen makes.
    const int32_t earned = Pref("coins");
    // Below 500 the Capsule is out of reach even before the Cube's 100 is taken, so the second
    // purchase is bound to be refused. Together with the lower bound of 100 this fixes what the
    // bot's run must earn.
    ASSERT_LT(earned, 500);
    OpenShop();
    Press("SkinChanger.Cube");
    EXPECT_EQ(Pref("coins"), earned - 100);
    EXPECT_EQ(Pref("paid2"), 1);
    EXPECT_EQ(Pref("Skin"), 1);
    Press("SkinChanger.Capsule");
    EXPECT_EQ(Pref("coins"), earned - 100);
    EXPECT_EQ(Pref("paid1"), 0);
    EXPECT_EQ(Pref("Skin"), 1);
    EXPECT_TRUE(Playing(Shop().notEnoughTokensText));
    game->Step();
    EXPECT_EQ(Shop().coinsTxt->text, ": " + std::to_string(earned - 100));
}

TEST_F(SkinShopTest, BuckyMakesEveryScoringStepWorthTwo) {
    AutoplayBot::Config bot;
    bot.dieAt = 20;
    Boot({{"Skin", 7}}, bot);
    EXPECT_EQ(BallMesh(), ShapeMesh(SkinShape::Bucky));
    std::vector<int32_t> scores;
    // The score is sampled every frame but kept only when it changes: 0, 0, 2, 2, 4 is stored as
    // 0, 2, 4. The end of the run is tested after the sample, so the final score is included.
    ASSERT_TRUE(game->StepUntil(
        [&] {
            const int32_t s = MainCanvas::Main()->inGameScript->scoreInt;
            if (scores.empty() || scores.back() != s) {
                scores.push_back(s);
            }
            return game->State() == State::GameOver;
        },
        60 * 240));
    // Five values give at least four differences; without this the loop below could pass with
    // nothing to compare.
    ASSERT_GE(scores.size(), 5u);
    for (size_t i = 1; i < scores.size(); ++i) {
        EXPECT_EQ(scores[i] - scores[i - 1], 2) << "step " << i;
    }
}
