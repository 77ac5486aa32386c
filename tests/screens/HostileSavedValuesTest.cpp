// Saved values as a hand-edited or damaged store may hold them: every key at the 32-bit
// extremes, negative, zero and out of range. The game boots, plays runs and shows every
// screen, and what it stores stays within what its keys mean.
#include "ScreenFlowFixture.h"

#include "platform/Prefs.h"

#include <climits>
#include <string>
#include <utility>
#include <vector>

namespace {
const char* const kKeys[] = {
    "coins",    "score",     "best",        "played",      "Skin",        "paid1",
    "paid2",    "paid3",     "paid4",       "paid5",       "paid6",       "reward1",
    "reward50", "reward100", "rewardplay1", "rewardplay2", "rewardplay3", "code",
    "sent1",    "sound",     "time",        "continue",    "level",       "maxlevel",
    "typemove", "star0",     "colorassist", "turnlearned",
};
const int32_t kHostile[] = {INT32_MIN, -1, 0, 2, 8, 1000000, INT32_MAX};

class HostileSavedValuesTest : public ScreenFlowFixture {
protected:
    // Both panels, a paused run, a lost run, a try again and the way home.
    void Tour() {
        Click("StartGameScript.DisplayText");
        ASSERT_EQ(game->State(), State::Waiting);
        Click("StartGameScript.CloseSkins");
        ASSERT_TRUE(StepUntilState(State::Home, 120));
        Click("StartGameScript.showChallenges");
        Click("StartGameScript.CloseChallenge");
        ASSERT_TRUE(StepUntilState(State::Home, 120));
        Click("StartGameScript.Sound");
        // Anything but 1 counts as off, so the switch turns colour-blind play on.
        const bool assistWasOn = game->Prefs().GetInt("colorassist") == 1;
        Click("StartGameScript.ColorAssist");
        ASSERT_TRUE(StepUntilState(State::Home, 120));
        EXPECT_EQ(game->Prefs().GetInt("colorassist"), assistWasOn ? 0 : 1);
        // No bot: it steers by the score, which a hostile "score" puts out of its reach. Left
        // alone, the ball follows whatever the arrows show and is lost within a few corners.
        game->Tap(0.5f, 0.3f);
        ASSERT_TRUE(StepUntilState(State::Ingame, 5));
        game->Step(30);
        if (game->State() == State::Ingame) {
            Click("InGameScript.Pause");
            ASSERT_TRUE(StepUntilState(State::Pause, 30));
            Click("PauseScript.UnPause");
            ASSERT_TRUE(StepUntilState(State::Ingame, 30));
        }
        ASSERT_TRUE(StepUntilState(State::GameOver, 60 * 60));
        game->Tap(0.5f, 0.3f);
        ASSERT_TRUE(StepUntilState(State::Ingame, 60));
        ASSERT_TRUE(StepUntilState(State::GameOver, 60 * 60));
        Click("LostScript.HomeButton");
        ASSERT_TRUE(StepUntilState(State::Home, 60));
    }

    static std::vector<std::pair<std::string, int32_t>> Every(int32_t value) {
        std::vector<std::pair<std::string, int32_t>> prefs;
        for (const char* key : kKeys) {
            prefs.emplace_back(key, value);
        }
        return prefs;
    }
};
} // namespace

TEST_F(HostileSavedValuesTest, EveryKeyAtOnceAtEachHostileValue) {
    for (const int32_t value : kHostile) {
        SCOPED_TRACE(value);
        Boot(WithPrefs(Every(value)));
        ASSERT_EQ(game->State(), State::Home);
        Tour();
        const SavedPrefs& prefs = game->Prefs();
        // Two runs ended: counts grow by two but never wrap.
        const int64_t played = int64_t(value) + 2;
        EXPECT_EQ(prefs.GetInt("played"), played > INT32_MAX ? INT32_MAX : played);
        EXPECT_GE(prefs.GetInt("best"), value);
        game->Step();
        EXPECT_EQ(Home().bestTxt->text, std::to_string(prefs.GetInt("best")));
        if (value == INT32_MAX) {
            EXPECT_EQ(prefs.GetInt("coins"), INT32_MAX) << "coins saturate";
        }
        EXPECT_EQ(prefs.GetInt("score"), 0);
        // The game-over counter steps c + 1 below 4 and wraps to 0 from anything else.
        int32_t time = value;
        for (int n = 0; n < 2; ++n) {
            time = time < 4 ? time + 1 : 0;
        }
        EXPECT_EQ(prefs.GetInt("time"), time);
    }
}

TEST_F(HostileSavedValuesTest, EachKeyAloneAtEachHostileValue) {
    for (const char* key : kKeys) {
        for (const int32_t value : kHostile) {
            SCOPED_TRACE(std::string(key) + " = " + std::to_string(value));
            Boot(WithPrefs({{key, value}}));
            ASSERT_EQ(game->State(), State::Home);
            game->Tap(0.5f, 0.3f);
            ASSERT_TRUE(StepUntilState(State::GameOver, 60 * 60));
            Click("LostScript.HomeButton");
            ASSERT_TRUE(StepUntilState(State::Home, 60));
            const int64_t played = (std::string(key) == "played" ? int64_t(value) : 0) + 1;
            EXPECT_EQ(game->Prefs().GetInt("played"), played > INT32_MAX ? INT32_MAX : played);
        }
    }
}
