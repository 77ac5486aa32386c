// The shop and the code field as the game binary's --script drives them: clicks on the real
// controls and `enter` with the rest of the line as the text.
#include "config/SettingsFile.h"
#include "support/GameProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {
namespace fs = std::filesystem;

// Each test writes a script, plays it in a separate game process and judges the run by the prefs
// printed at its end.
class ShopScriptTest : public GameProcessTest {
protected:
    void SetUp() override {
        GameProcessTest::SetUp();
        fs::create_directories(dir);
        const auto loaded = SettingsFile::Load(HUEROLL_SOURCE_DIR "/data/hueroll.settings");
        ASSERT_TRUE(loaded.Ok()) << loaded.error;
        settings = loaded.settings;
    }

    std::map<std::string, int> Play(const std::string& script, int frames) {
        const fs::path file = dir / "input.script";
        // The temporary stream is closed by the end of the statement, so the game finds the whole
        // script.
        std::ofstream(file) << script;
        const Outcome run = RunGame("--headless --seed 3 --frames " + std::to_string(frames) +
                                    " --dump-prefs --data-dir " + (dir / "data").string() +
                                    " --script " + file.string());
        EXPECT_EQ(run.code, 0) << run.out;
        // The game logs "script: no ..." when an action finds no target. Without this check, a
        // missed click could pass for one that rightly changed nothing.
        EXPECT_EQ(run.out.find("script: no"), std::string::npos) << run.out;
        return Dump(run.out);
    }

    BuildSettings settings;
};
} // namespace

TEST_F(ShopScriptTest, EnteredCodePaysOnceAndBuysTheCube) {
    // Each line starts with its frame. The code at 40 pays 500, the second form at 50 pays
    // nothing, the Cube at 60 takes 100, and the Bucky click at 80 buys nothing: 400 coins are
    // left and the skin stays 1.
    const auto prefs = Play("20 click StartGameScript.DisplayText\n"
                            "40 enter CodeField.SubmitName " +
                                settings.promoCode2 +
                                "\n"
                                "50 enter CodeField.SubmitName " +
                                settings.promoCode1 +
                                "\n"
                                "60 click SkinChanger.Cube\n"
                                "80 click SkinChanger.Bucky\n",
                            120);
    EXPECT_EQ(prefs.at("code"), 1);
    EXPECT_EQ(prefs.at("coins"), 400);
    EXPECT_EQ(prefs.at("paid2"), 1);
    // A pref that was never written may be absent from the dump, where `at` would throw; absent
    // counts as 0.
    EXPECT_EQ(prefs.count("paid5") ? prefs.at("paid5") : 0, 0);
    EXPECT_EQ(prefs.at("Skin"), 1);
}

TEST_F(ShopScriptTest, TextAfterOneBlankIsTakenVerbatim) {
    // Two blanks: the code with a leading space, which is not the code.
    const auto prefs = Play("20 click StartGameScript.DisplayText\n"
                            "40 enter CodeField.SubmitName  " +
                                settings.promoCode3 + "\n" + "41 enter CodeField.SubmitName " +
                                settings.promoCode3 + " \n",
                            60);
    // Neither entry pays: the text at 40 keeps its leading blank and the one at 41 its trailing
    // blank. Trimming anywhere between the script and the field would turn either into the real
    // code and show 500 here.
    EXPECT_EQ(prefs.count("coins") ? prefs.at("coins") : 0, 0);
    EXPECT_EQ(prefs.count("code") ? prefs.at("code") : 0, 0);
}
