#include "ServicesFixture.h"

#include "platform/App.h"
#include "store/ServiceStore.h"

#include <string>
#include <vector>

namespace {
class LeaderboardTest : public ServicesFixture {
protected:
    // "rank name score" of each row of the leaderboard overlay.
    static std::vector<std::string> Rows() { return Texts("Row"); }
    static SceneObject* OverlayClose() {
        for (const auto& o : EngineCore::Get().AllObjects()) {
            if (o->name == "Close" && o->ActiveInHierarchy()) {
                return o.get();
            }
        }
        return nullptr;
    }
};
} // namespace

TEST_F(LeaderboardTest, KeepsTheBestScoreAfterEveryGameOverAndAcrossStarts) {
    Start();
    PlayAndDieAt(5);
    EXPECT_EQ(services->LeaderboardBest("board-best"), 5);
    PlayAndDieAt(2);
    EXPECT_EQ(services->LeaderboardBest("board-best"), 5);

    // A new start with a fresh store: the game reports a best of 3, the board keeps 5.
    Start();
    PlayAndDieAt(3);
    EXPECT_EQ(services->LeaderboardBest("board-best"), 5);
    PlayAndDieAt(7);
    EXPECT_EQ(services->LeaderboardBest("board-best"), 7);
    game.reset();
    services.reset();
    const ServiceStore reopened(dataDir);
    const auto scores = reopened.Scores("board-best");
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].player, "You");
    EXPECT_EQ(scores[0].score, 7);
}

TEST_F(LeaderboardTest, ScreenListsTheBoardAndClosesWithoutReachingTheGame) {
    Start();
    PlayAndDieAt(4);
    Click("LostScript.HomeButton");
    ASSERT_TRUE(StepUntilState(State::Home, 60));

    Click("StartGameScript.MoreClick");
    ASSERT_TRUE(services->OverlayShowing());
    EXPECT_EQ(Rows(), std::vector<std::string>{"1 You 4"});
    // The back key closes the board; on the home screen it would otherwise quit the game.
    game->Back();
    game->Step();
    EXPECT_FALSE(services->OverlayShowing());
    EXPECT_FALSE(App::QuitRequested());
    EXPECT_TRUE(Rows().empty());

    // Its close control closes it too, and the tap does not start a run.
    Click("StartGameScript.MoreClick");
    ASSERT_TRUE(services->OverlayShowing());
    SceneObject* close = OverlayClose();
    ASSERT_NE(close, nullptr);
    const Vec2 screen = EngineCore::Get().Input().screenSize;
    const auto rect = close->Get<RectTransform>()->Layout(screen);
    const Vec2 centre = (rect.min + rect.max) * 0.5f;
    game->Tap(centre.x / screen.x, 1.0f - centre.y / screen.y);
    game->Step(3);
    EXPECT_FALSE(services->OverlayShowing());
    game->Step(30);
    EXPECT_EQ(game->State(), State::Home);
    EXPECT_FALSE(Fading());

    // A tap on the card keeps it; a tap off the card, above or below it, closes it and starts
    // no run.
    for (const float y : {0.04f, 0.96f}) {
        SCOPED_TRACE(y);
        Click("StartGameScript.MoreClick");
        ASSERT_TRUE(services->OverlayShowing());
        game->Tap(0.5f, 0.45f);
        game->Step(3);
        EXPECT_TRUE(services->OverlayShowing());
        game->Tap(0.5f, y);
        game->Step(3);
        EXPECT_FALSE(services->OverlayShowing());
        game->Step(30);
        EXPECT_EQ(game->State(), State::Home);
    }
}
