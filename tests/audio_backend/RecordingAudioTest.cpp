/*
 * Drives the recording audio backend by its public calls and checks the results in two places: the
 * event log and the state kept per voice. No device or real time is involved, because positions
 * move when a test calls Advance. The fixture gives its tests a backend and two short clips to
 * play. The last two tests look at clips whose samples are made late, first through playback that
 * needs just their length, then by making them piece by piece.
 */
#include "engine/RecordingAudio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {
// A one-second clip at a low rate keeps the positions easy to read.
AudioClip OneSecond(const std::string& name) {
    AudioClip clip;
    clip.name = name;
    clip.sampleRate = 100;
    // 100 samples at 100 per second last one second, so a position of 0.4 means 40 samples in.
    clip.samples.assign(100, 0.5f);
    return clip;
}

// The test framework builds a new fixture for each test, so the log and the voices start out
// empty.
class RecordingAudioTest : public ::testing::Test {
protected:
    // Reports a missing voice as a failure and then hands back a default voice, so the caller's
    // next check does not read through null. The check is the non-fatal kind because a fatal one
    // can't be used in a function that returns a value.
    const RecordingAudio::Voice& State(int voice) const {
        const RecordingAudio::Voice* state = audio.Find(voice);
        EXPECT_NE(state, nullptr) << "voice " << voice;
        static const RecordingAudio::Voice none;
        return state != nullptr ? *state : none;
    }

    RecordingAudio audio;
    AudioClip chime = OneSecond("chime");
    AudioClip pad = OneSecond("pad");
};

TEST_F(RecordingAudioTest, PlayRecordsTheCallAndStartsTheVoiceFromTheBeginning) {
    audio.Play(3, chime, false, 0.2f);
    ASSERT_EQ(audio.Events().size(), 1u);
    const RecordingAudio::Event& event = audio.Events()[0];
    EXPECT_EQ(event.kind, RecordingAudio::EventKind::Play);
    EXPECT_EQ(event.voice, 3);
    EXPECT_EQ(event.clip, "chime");
    EXPECT_FALSE(event.loop);
    EXPECT_FLOAT_EQ(event.volume, 0.2f);

    EXPECT_TRUE(State(3).playing);
    EXPECT_EQ(State(3).clip, "chime");
    EXPECT_FLOAT_EQ(State(3).position, 0.0f);
    EXPECT_TRUE(audio.Audible(3));
    EXPECT_FALSE(audio.Audible(4));
}

TEST_F(RecordingAudioTest, PlayingASoundingVoiceAgainRestartsItWhileOtherVoicesRunOn) {
    audio.Play(1, chime, false, 1.0f);
    audio.Play(2, pad, true, 0.6f);
    audio.Advance(0.4f);
    audio.Play(1, chime, false, 1.0f);

    EXPECT_TRUE(State(1).playing);
    EXPECT_FLOAT_EQ(State(1).position, 0.0f);
    EXPECT_FLOAT_EQ(State(2).position, 0.4f);
    // The three Play calls are logged; the Advance between them adds no event.
    EXPECT_EQ(audio.Events().size(), 3u);
}

TEST_F(RecordingAudioTest, StopSilencesAndRewindsTheVoiceOnly) {
    audio.Play(1, chime, false, 1.0f);
    audio.Play(2, pad, true, 1.0f);
    audio.Advance(0.3f);
    audio.Stop(1);

    EXPECT_FALSE(State(1).playing);
    EXPECT_FALSE(audio.Audible(1));
    EXPECT_FLOAT_EQ(State(1).position, 0.0f);
    // A stopped voice must stay put: if it still moved, this second step would leave it at 0.3.
    audio.Advance(0.3f);
    EXPECT_FLOAT_EQ(State(1).position, 0.0f);
    EXPECT_TRUE(audio.Audible(2));
    EXPECT_EQ(audio.Events().back().kind, RecordingAudio::EventKind::Stop);
    // Stop is given just a voice number, yet its event names the clip that voice was playing.
    EXPECT_EQ(audio.Events().back().clip, "chime");
}

TEST_F(RecordingAudioTest, AdvanceEndsOneShotsAtTheirEndAndWrapsLoops) {
    struct Case {
        bool loop = false;
        float advance = 0.0f;
        bool playing = false;
        float position = 0.0f;
    };
    // A one-shot stops at its length, so advancing 2.5 leaves it at 1.0, and reaching exactly 1.0
    // already counts as ended. A loop keeps the remainder: 3.75 passes the end three times and
    // leaves 0.75.
    const Case cases[] = {
        {false, 0.5f, true, 0.5f}, {false, 1.0f, false, 1.0f}, {false, 2.5f, false, 1.0f},
        {true, 0.5f, true, 0.5f},  {true, 1.25f, true, 0.25f}, {true, 3.75f, true, 0.75f},
    };
    for (const Case& c : cases) {
        // A new backend per case keeps the position of the case before out of the result.
        RecordingAudio fresh;
        fresh.Play(1, chime, c.loop, 1.0f);
        fresh.Advance(c.advance);
        const RecordingAudio::Voice* state = fresh.Find(1);
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->playing, c.playing) << "loop " << c.loop << " advance " << c.advance;
        EXPECT_NEAR(state->position, c.position, 1e-5f)
            << "loop " << c.loop << " advance " << c.advance;
    }
}

TEST_F(RecordingAudioTest, ManySmallStepsWrapALoopLikeOneBigStep) {
    audio.Play(1, pad, true, 1.0f);
    for (int frame = 0; frame < 150; ++frame) {
        audio.Advance(1.0f / 60.0f);
    }
    EXPECT_TRUE(State(1).playing);
    // 150 steps of 1/60 make 2.5 seconds, so two wraps leave 0.5. The tolerance is wider than in
    // the single-step cases because rounding adds up over the steps.
    EXPECT_NEAR(State(1).position, 0.5f, 1e-3f);
}

TEST_F(RecordingAudioTest, MasterVolumeZeroMutesWithoutStoppingTheLoop) {
    audio.Play(5, pad, true, 0.6f);
    audio.SetMasterVolume(0.0f);
    audio.Advance(0.7f);

    EXPECT_FALSE(audio.Audible(5));
    EXPECT_TRUE(State(5).playing);
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 0.0f);

    audio.SetMasterVolume(1.0f);
    EXPECT_TRUE(audio.Audible(5));
    // The loop went on moving while muted, so it is found at 0.7 and not where the mute began.
    EXPECT_NEAR(State(5).position, 0.7f, 1e-5f);
    // Index 0 is the Play, so index 1 is the first master change, the one to zero.
    EXPECT_EQ(audio.Events()[1].kind, RecordingAudio::EventKind::SetMaster);
    EXPECT_FLOAT_EQ(audio.Events()[1].volume, 0.0f);
}

TEST_F(RecordingAudioTest, VoiceVolumeZeroIsInaudibleAndAVolumeSetBeforePlayIsReplacedByPlay) {
    // The voice has not been played yet; the volume given here must not survive the Play below,
    // which brings its own 0.2.
    audio.SetVolume(1, 0.0f);
    EXPECT_FALSE(audio.Audible(1));
    audio.Play(1, chime, false, 0.2f);
    EXPECT_FLOAT_EQ(State(1).volume, 0.2f);
    EXPECT_TRUE(audio.Audible(1));

    audio.SetVolume(1, 0.0f);
    EXPECT_FALSE(audio.Audible(1));
    EXPECT_TRUE(State(1).playing);
    EXPECT_EQ(audio.Events().back().kind, RecordingAudio::EventKind::SetVolume);
    EXPECT_EQ(audio.Events().back().clip, "chime");
}

TEST_F(RecordingAudioTest, ReleaseForgetsTheVoice) {
    audio.Play(1, pad, true, 1.0f);
    audio.Release(1);
    // Find is called directly, since State would report the missing voice as a failure.
    EXPECT_EQ(audio.Find(1), nullptr);
    EXPECT_FALSE(audio.Audible(1));
    EXPECT_EQ(audio.Events().back().kind, RecordingAudio::EventKind::Release);
    EXPECT_EQ(audio.Events().back().voice, 1);
}
} // namespace

TEST_F(RecordingAudioTest, EventLogKeepsOnlyTheLatestCalls) {
    // Enough calls to overflow the log several times, with 7 extra so that the run does not end on
    // a multiple of the limit.
    const int calls = int(RecordingAudio::maxEvents) * 3 + 7;
    for (int i = 0; i < calls; ++i) {
        // The volume doubles as a serial number, which lets the loop below tell which calls were
        // kept.
        audio.SetVolume(1, float(i));
    }
    const auto& events = audio.Events();
    ASSERT_LE(events.size(), RecordingAudio::maxEvents);
    // The log may drop old events in batches, so any size from half the limit up to the limit is
    // accepted.
    ASSERT_GE(events.size(), RecordingAudio::maxEvents / 2);
    // Oldest first, with none missing at the recent end.
    for (size_t k = 0; k < events.size(); ++k) {
        // If 100 calls left 40 events, the first would have to carry 60 and the last 99.
        EXPECT_EQ(events[k].volume, float(calls - int(events.size()) + int(k))) << k;
    }
}

TEST(OnDemandClipTest, IsMadeOnceOnlyWhenItsSamplesAreAskedFor) {
    int made = 0;
    // 250 samples at 100 per second promise 2.5 seconds: the voice is still audible at 2.0 and has
    // ended at 2.6.
    const auto clip =
        AudioClip::InParts("pad", 100, 250, [&made](std::vector<float>& out, std::size_t) {
            ++made;
            // One sample short: the clip still has the length it promised.
            out.assign(out.size() - 1, 0.25f);
            return true;
        });
    RecordingAudio audio;
    audio.Play(1, *clip, false, 1.0f);
    audio.Advance(2.0f);
    EXPECT_TRUE(audio.Audible(1)) << "the length is known without the samples";
    audio.Advance(0.6f);
    EXPECT_FALSE(audio.Audible(1));
    EXPECT_FLOAT_EQ(clip->Seconds(), 2.5f);
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(clip->Made());

    // The first call for the samples runs the maker; the later ones reuse the result, so the count
    // stays at 1. The sample the maker left out reads as zero.
    ASSERT_EQ(clip->Samples().size(), 250u);
    EXPECT_EQ(clip->Samples()[0], 0.25f);
    EXPECT_EQ(clip->Samples()[249], 0.0f);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(clip->Made());
}

// Made a piece at a time ahead of use, and whatever is left at once when the samples are asked for.
TEST(OnDemandClipTest, InPartsIsMadeAPieceACallAndTheRestWhenAskedFor) {
    std::vector<std::size_t> budgets;
    const auto clip = AudioClip::InParts(
        "ramp", 100, 10,
        [&budgets, next = std::size_t(0)](std::vector<float>& out, std::size_t budget) mutable {
            budgets.push_back(budget);
            // Comparing what is left with the budget avoids adding first, which would overflow for
            // a budget of SIZE_MAX. With next at 0 and a budget of 4, last is 4; with next at 8
            // and SIZE_MAX, it is the full 10.
            const std::size_t last = out.size() - next > budget ? next + budget : out.size();
            for (; next < last; ++next) {
                out[next] = float(next);
            }
            // True reports that the clip is complete.
            return next == out.size();
        });
    EXPECT_FALSE(clip->MakeSome(4));
    EXPECT_FALSE(clip->MakeSome(4));
    EXPECT_FALSE(clip->Made());
    ASSERT_EQ(clip->Samples().size(), 10u);
    EXPECT_TRUE(clip->Made());
    EXPECT_TRUE(clip->MakeSome(4)) << "a made clip makes nothing more";
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(clip->Samples()[i], float(i)) << i;
    }
    // Two pieces of 4, then one unlimited call for the last 2. The MakeSome on the finished clip
    // left no entry, so the maker was not run again.
    EXPECT_EQ(budgets, (std::vector<std::size_t>{4, 4, SIZE_MAX}));
}
