// The promotional code through the headless `enter` path: the forms of the settings file pay 500
// once per installation, any other text nothing, and no text does harm.
#include "skins/CodeField.h"
#include "config/SettingsFile.h"
#include "platform/BuildSettings.h"
#include "platform/Rendering.h"
#include "platform/Ui.h"
#include "support/TestGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {
using State = MainState::State;

// Uses the settings file from the source tree, so the accepted codes are the ones it holds. Boot
// brings a new game to the Waiting state, and Enter sends text the way a script would and gives
// the game two frames to act on it.
class CodeFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto loaded = SettingsFile::Load(HUEROLL_SOURCE_DIR "/data/hueroll.settings");
        ASSERT_TRUE(loaded.Ok()) << loaded.error;
        SetBuild(loaded.settings);
        forms = {loaded.settings.promoCode1, loaded.settings.promoCode2,
                 loaded.settings.promoCode3};
    }
    void TearDown() override {
        // The game goes first, while the camera and build settings it ran with are still in place.
        game.reset();
        Camera::SetMain(nullptr);
        SetBuild(BuildSettings{});
    }
    void Boot(std::vector<std::pair<std::string, int32_t>> prefs = {}) {
        // The old game is destroyed before the new one is built; assigning alone would construct
        // the second while the first still lived.
        game.reset();
        Camera::SetMain(nullptr);
        TestGame::Options options;
        options.prefs = std::move(prefs);
        game = std::make_unique<TestGame>(options);
        // A few frames for the scene to settle, then the tap that leaves the start screen; the
        // assertion stops a test whose game never got there.
        game->Step(3);
        game->Click("StartGameScript.DisplayText");
        game->Step(8);
        ASSERT_EQ(game->State(), State::Waiting);
    }
    void Enter(const std::string& text) {
        game->Enter("CodeField.SubmitName", text);
        game->Step(2);
    }
    int32_t Pref(const char* key) { return game->Prefs().GetInt(key); }

    std::vector<std::string> forms;
    std::unique_ptr<TestGame> game;
};
} // namespace

TEST_F(CodeFieldTest, EachAcceptedFormPaysOnceAndOnlyOnce) {
    // The next test cuts the code to 10 characters and relies on that being one short.
    ASSERT_EQ(forms[0].size(), 11u);
    for (const std::string& first : forms) {
        SCOPED_TRACE(first);
        Boot({{"coins", 70}});
        Enter(first);
        // 70 + 500. The `code` pref set beside it is the mark that the payment was made.
        EXPECT_EQ(Pref("coins"), 570);
        EXPECT_EQ(Pref("code"), 1);
        // All three forms are tried again, the first included: one payment uses up the others as
        // well.
        for (const std::string& again : forms) {
            Enter(again);
        }
        EXPECT_EQ(Pref("coins"), 570);
        // Without a listening field the coins would also stay at 570, so the log has to show that
        // the entries arrived.
        EXPECT_FALSE(game->Logged("script: no input field listening with CodeField.SubmitName"));
    }
}

TEST_F(CodeFieldTest, AnyOtherTextIsIgnoredAndHarmless) {
    const std::string code = forms[0];
    // Another capitalisation than the three accepted ones.
    std::string recased = code;
    // Flipping this bit changes the case of an ASCII letter: 'a' (0x61) becomes 'A' (0x41). The
    // assertion below makes sure the result is not itself an accepted form.
    recased[1] = char(recased[1] ^ 0x20);
    ASSERT_EQ(std::count(forms.begin(), forms.end(), recased), 0);
    // Near misses come first: a blank on either side, wrong case, one character short, one too
    // many, a trailing NUL. The rest are very long, control, non-ASCII, malformed, SQL and format
    // texts.
    const std::vector<std::string> texts = {
        "",
        " " + code,
        code + " ",
        recased,
        code.substr(0, 10),
        code + code.back(),
        code + std::string(1, '\0'),
        std::string(20000, 'A'),
        "\x01\x02\x1b[2J\n\t\r",
        "\xc3\xa7\xe2\x82\xac\xf0\x9f\x8e\xb2 " + code,
        "\xff\xfe\x80 broken utf-8",
        "'; DROP TABLE prefs; --",
        "%s%s%n",
    };
    Boot({{"coins", 5}});
    // One game takes all the texts in turn, so harm done by one would also show in those after it.
    for (const std::string& text : texts) {
        Enter(text);
        EXPECT_EQ(Pref("coins"), 5) << text.substr(0, 40);
        EXPECT_EQ(Pref("code"), 0) << text.substr(0, 40);
    }
    // The field still works after all that.
    Enter(code);
    // 5 + 500: the entries above were refused for their text, not because nobody was listening.
    EXPECT_EQ(Pref("coins"), 505);
}

TEST_F(CodeFieldTest, RedeemedOnAnEarlierStartPaysNothing) {
    // The saved `code` mark stands for a payment made in an earlier run; a different form does not
    // get round it.
    Boot({{"coins", 10}, {"code", 1}});
    Enter(forms[1]);
    EXPECT_EQ(Pref("coins"), 10);
}

TEST_F(CodeFieldTest, FirstFrameReplacesTheListenersTheSceneSet) {
    Boot();
    SceneObject& o = Objects::Create("OtherField");
    InputField& field = o.Add<InputField>();
    CodeField& code = o.Add<CodeField>();
    // Bound twice before its first frame; afterwards only one SubmitName is left.
    field.onEndEdit.Bind(code, "SubmitName");
    field.onEndEdit.Bind(code, "SubmitName");
    // The component's first frame, in which it replaces both bindings with its own.
    game->Step();
    field.text = forms[2];
    field.RaiseEndEdit();
    EXPECT_EQ(Pref("coins"), 500) << "one payment, through the one listener";
}
