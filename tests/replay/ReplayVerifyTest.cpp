/*
 * Checks that a recorded replay, simulated again, ends in the result it claims. The tests start
 * the game as a process to record a run into the fixture's directory, then have the file judged by
 * the game's --verify option, by ReplayVerifier inside the test process, or by both. To prove that
 * a verdict means something, they also change a recording, its encoded bytes or the command line
 * and expect the agreement to break. The exit code tells the outcomes apart: 0 for agreement, 1
 * for disagreement, 2 for input that could not be judged.
 */
#include "config/SettingsFile.h"
#include "platform/BuildSettings.h"
#include "platform/Log.h"
#include "replay/ReplayCodec.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayVerifier.h"
#include "store/SqlitePrefs.h"
#include "support/GameProcess.h"
#include "support/ReplayRuns.h"

#include <fstream>
#include <functional>

namespace {
class ReplayVerifyTest : public GameProcessTest {
protected:
    // Plays `run` headless and returns its replay's path, and the game's output in `out`.
    std::filesystem::path Record(const ReplayRun& run, std::string* out = nullptr) {
        // The run's name gives both the replay file and the directory handed to PrepareReplayRun,
        // so runs recorded by one test stay apart.
        const auto replay = dir / (run.name + ".hrp");
        const Outcome played =
            RunGame("--headless --stats " + PrepareReplayRun(run, dir / run.name, replay));
        // An ASSERT cannot be used in a function that returns a value. After a failed run the path
        // is still returned, so the caller goes on.
        EXPECT_EQ(played.code, 0) << run.name << "\n" << played.out;
        if (out) {
            *out = played.out;
        }
        return replay;
    }

    // Throws on an unknown name, so a misspelt run fails the test that asked for it instead of
    // handing back a null to check.
    static const ReplayRun& Run(const std::string& name) {
        for (const ReplayRun& run : ReplayRuns()) {
            if (run.name == name) {
                return run;
            }
        }
        throw std::runtime_error("no run " + name);
    }
};

// The game's log, which a verification does not need to show.
struct QuietLog {
    QuietLog() {
        Log::SetSink([](std::string_view) {});
    }
    // A destructor also runs when an ASSERT leaves the test early, so the silent sink never
    // outlasts its test.
    ~QuietLog() { Log::SetSink({}); }
};
} // namespace

TEST_F(ReplayVerifyTest, EveryRunOfTheTableRecordedHeadlessVerifiesWithItsOwnScore) {
    for (const ReplayRun& run : ReplayRuns()) {
        std::string played;
        const auto replay = Record(run, &played);
        const Outcome verified = RunGame("--verify " + replay.string());
        EXPECT_EQ(verified.code, 0) << run.name << "\n" << verified.out;
        EXPECT_NE(verified.out.find("verdict: agree"), std::string::npos) << verified.out;
        const std::string score = Stats(played)["score"];
        // The space after the score is part of the match: without it a score of 1 would also be
        // found in "score 12".
        EXPECT_NE(verified.out.find("claimed: score " + score + " "), std::string::npos)
            << run.name << " scored " << score << "\n"
            << verified.out;
        EXPECT_NE(verified.out.find("simulated: score " + score + " "), std::string::npos);
    }
}

TEST_F(ReplayVerifyTest, ChangingWhatARunDependsOnOrClaimsBreaksTheAgreement) {
    const auto path = Record(Run("doubling-skin"));
    std::string error;
    const auto replay = ReplayFile::Load(path, error);
    ASSERT_TRUE(replay) << error;
    // Needed from here on because the verifier runs in this process. The recording above ran in a
    // process of its own.
    const QuietLog quiet;
    const ReplayVerdict once = ReplayVerifier::Verify(*replay);
    ASSERT_TRUE(once.Agree());
    EXPECT_EQ(once.claimed.score % 2, 0) << "the doubling skin scores two a corner";
    // Equal step counts show that the whole recording was simulated and that the agreement was not
    // reached on a part of it.
    EXPECT_EQ(once.stepsRun, replay->steps);
    // Again in the same process: the verifier leaves nothing behind that changes a run.
    EXPECT_EQ(ReplayVerifier::Verify(*replay).simulated, once.simulated);

    // The tap that starts the run (a tap that lands while the game ignores taps changes
    // nothing, and should not).
    size_t press = 0;
    // Finds the index of the first press, which the first entry below moves. The loop relies on
    // the recording holding at least one.
    while (replay->inputs[press].kind != ReplayInput::Kind::Press) {
        ++press;
    }
    // Each entry alters one thing a run depends on or claims, so a failure names the very field
    // that the verdict ignored.
    const std::pair<const char*, std::function<void(Replay&)>> spoils[] = {
        {"the first press one step later", [&](Replay& r) { ++r.inputs[press].step; }},
        {"a claimed score one higher", [](Replay& r) { ++r.claims.score; }},
        {"another generator state", [](Replay& r) { r.generator[0] ^= 1u; }},
        {"another skin",
         [](Replay& r) {
             r.saved[0] = {"Skin", 3};
         }},
        {"ads that never fill", [](Replay& r) { r.adsFill = false; }},
    };
    // The skin entry overwrites saved[0] by position. If another key stood there, the replay could
    // disagree for a reason other than the skin.
    ASSERT_EQ(replay->saved[0].first, "Skin");
    for (const auto& [name, spoil] : spoils) {
        // A fresh copy for each entry keeps the changes from adding up.
        Replay changed = *replay;
        spoil(changed);
        const ReplayVerdict verdict = ReplayVerifier::Verify(changed);
        EXPECT_FALSE(verdict.Agree()) << name;
        // An empty error means the replay was played and came out different. A refusal to play it
        // would also fail to agree, but would prove nothing about the changed field.
        EXPECT_TRUE(verdict.error.empty()) << name;
    }

    // The bound is one step short: a replay of 600 steps would get 599. It is refused before the
    // first step, hence stepsRun of 0, rather than played up to the bound and cut off.
    const ReplayVerdict bounded = ReplayVerifier::Verify(*replay, {replay->steps - 1});
    EXPECT_FALSE(bounded.Agree());
    EXPECT_EQ(bounded.stepsRun, 0u);
    EXPECT_NE(bounded.error.find("over the bound of"), std::string::npos) << bounded.error;
}

TEST_F(ReplayVerifyTest, AnEnteredCodeIsReplayedByItsFormAndTheCodeIsNeverKept) {
    const auto loaded = SettingsFile::Load(HUEROLL_SOURCE_DIR "/data/hueroll.settings");
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    const auto path = Record(Run("promo-code"));
    std::ifstream in(path, std::ios::binary);
    // Reads the raw file up to its end, which the empty second iterator stands for. Searching
    // these bytes finds a code wherever it was written, even in a part the decoder would skip.
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    for (const std::string* form :
         {&loaded.settings.promoCode1, &loaded.settings.promoCode2, &loaded.settings.promoCode3}) {
        EXPECT_EQ(bytes.find(*form), std::string::npos) << *form;
    }
    std::string error;
    const auto replay = ReplayFile::Load(path, error);
    ASSERT_TRUE(replay) << error;
    std::vector<uint16_t> forms;
    for (const ReplayInput& input : replay->inputs) {
        if (input.kind == ReplayInput::Kind::Entered) {
            forms.push_back(input.y);
        }
    }
    // In an Entered input, y carries the number of the matching form and not a screen position.
    // The order counts too: form 1 was entered first, then 0.
    EXPECT_EQ(forms, (std::vector<uint16_t>{1, 0}));
    // The code paid before the run, whose corners pay a coin each.
    EXPECT_EQ(replay->claims.coins, 500 + replay->claims.corners);

    const QuietLog quiet;
    // The build settings are shared by the whole process, so the old ones are kept and put back at
    // the end. The checks in between are EXPECTs, which do not return early and skip that.
    const BuildSettings before = Build();
    SetBuild(loaded.settings);
    EXPECT_TRUE(ReplayVerifier::Verify(*replay).Agree());
    Replay wrong = *replay;
    for (ReplayInput& input : wrong.inputs) {
        // Changes Entered inputs only, so the taps keep their y. Of the recorded forms 1 and 0,
        // the 1 becomes 0 and the 0 stays, so that single entry has to break the agreement.
        input.y = input.kind == ReplayInput::Kind::Entered ? 0 : input.y;
    }
    EXPECT_FALSE(ReplayVerifier::Verify(wrong).Agree());
    SetBuild(before);
}

TEST_F(ReplayVerifyTest, TheCommandSaysDisagreeWithOneAndMalformedWithTwo) {
    const auto path = Record(Run("first-corner"));
    std::string error;
    Replay replay = *ReplayFile::Load(path, error);
    // One coin too many leaves the file well formed, so it must end as a disagreement with code 1
    // and not as malformed input with code 2.
    replay.claims.coins += 1;
    const auto spoiled = dir / "spoiled.hrp";
    ASSERT_TRUE(ReplayFile::Save(spoiled, replay, error)) << error;
    const Outcome disagree = RunGame("--verify " + spoiled.string());
    EXPECT_EQ(disagree.code, 1) << disagree.out;
    EXPECT_NE(disagree.out.find("verdict: disagree"), std::string::npos) << disagree.out;

    auto bytes = ReplayCodec::Encode(replay);
    // Index 4 holds the simulation version. The message expected below counts bytes from one and
    // therefore says "at byte 5".
    bytes[4] = Replay::kSimulationVersion + 1;
    const auto other = dir / "other.hrp";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the game opens it.
    std::ofstream(other, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    const Outcome malformed = RunGame("--verify " + other.string());
    EXPECT_EQ(malformed.code, 2);
    EXPECT_EQ(malformed.out, "hueroll: " + other.string() +
                                 ": replay: made by hueroll simulation version " +
                                 std::to_string(Replay::kSimulationVersion + 1) +
                                 ", this build runs hueroll simulation version " +
                                 std::to_string(Replay::kSimulationVersion) + " (at byte 5)\n");
    const Outcome missing = RunGame("--verify " + (dir / "none.hrp").string());
    EXPECT_EQ(missing.code, 2);
    // A single newline means a one-line message, while its wording is left open.
    EXPECT_EQ(std::count(missing.out.begin(), missing.out.end(), '\n'), 1) << missing.out;
    // This replay is the unspoiled one, so the exit code of 2 can come only from combining the two
    // options.
    const Outcome mixed = RunGame("--verify " + path.string() + " --autoplay");
    EXPECT_EQ(mixed.code, 2);
    EXPECT_EQ(mixed.out, "hueroll: --autoplay cannot be used with --verify\n");
}

TEST_F(ReplayVerifyTest, TheStoreKeepsTheReplaysOfTheBestRunAndOfTheLastOne) {
    const auto data = dir / "data";
    // Verifies the stored replay `name` and returns its claimed score.
    auto stored = [&](const std::string& name) {
        // Opened anew on each call, so it reads what the latest game process has stored.
        const SqlitePrefs prefs(data);
        std::string error;
        const auto replay = ReplayCodec::Decode(prefs.GetReplay(name), error);
        EXPECT_TRUE(replay) << name << ": " << error;
        const auto file = dir / (name + ".hrp");
        EXPECT_TRUE(ReplayFile::Save(file, *replay, error));
        const Outcome verified = RunGame("--verify " + file.string());
        EXPECT_EQ(verified.code, 0) << name << "\n" << verified.out;
        return replay->claims.score;
    };
    ASSERT_EQ(RunGame("--headless --autoplay --seed 6 --die-at 9 --frames 2000 --data-dir " +
                      data.string())
                  .code,
              0);
    EXPECT_EQ(stored("best"), 9);
    EXPECT_EQ(stored("last"), 9);
    // The stored number and the score claimed by the stored replay must tell the same story.
    EXPECT_EQ(SqlitePrefs(data).GetInt("best"), 9);
    // A lower score: a new last run, the best one stays.
    ASSERT_EQ(RunGame("--headless --autoplay --seed 1 --die-at 2 --frames 2000 --data-dir " +
                      data.string())
                  .code,
              0);
    // The second run ended at 2, below 9, so it may replace the last replay but not the best one.
    EXPECT_EQ(stored("best"), 9);
    EXPECT_EQ(stored("last"), 2);
}
