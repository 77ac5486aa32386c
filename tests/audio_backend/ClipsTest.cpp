/*
 * Checks the game's synthesised clips for length, level, decay and loop seam, and checks that
 * WrappedVoice and Layers, which add sound a run at a time, give the same samples however the runs
 * are cut. A clip is made once in a process: Samples() hands out the whole of it, while MakeSome()
 * takes it a limited amount further and tells when it is complete. The tests built on MakeSome
 * therefore need clips that no earlier test in the process has made, and skip otherwise.
 */
#include "scenes/Clips.h"
#include "synth/Layers.h"
#include "synth/SynthRate.h"
#include "synth/WrappedVoice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <string>

namespace {
// One sound with the bounds it must keep. `oneShot` is false for the loop, which has no fading end
// to check.
struct ClipCase {
    const char* label = "";
    std::function<std::shared_ptr<const AudioClip>()> make;
    float minSeconds = 0.0f;
    float maxSeconds = 0.0f;
    float minRms = 0.0f;
    bool oneShot = true;
};

const ClipCase clipCases[] = {
    {"score", Clips::Score, 0.4f, 1.0f, 0.05f, true},
    {"click", Clips::Click, 0.02f, 0.06f, 0.02f, true},
    {"crash", Clips::Crash, 0.5f, 1.0f, 0.05f, true},
    {"swoosh", Clips::Swoosh, 0.12f, 0.25f, 0.05f, true},
    {"background", Clips::Background, 8.0f, 16.0f, 0.05f, false},
};

// Root mean square over [first, last), 0 for an empty range. The sum is a double because a long
// clip adds very many small squares: 8 s at 44100 a second are 352800 of them.
float Rms(const std::vector<float>& samples, std::size_t first, std::size_t last) {
    double sum = 0.0;
    for (std::size_t i = first; i < last; ++i) {
        sum += double(samples[i]) * double(samples[i]);
    }
    return last > first ? float(std::sqrt(sum / double(last - first))) : 0.0f;
}

TEST(ClipsTest, EveryClipIsInRangeAudibleAndOfItsLength) {
    std::set<std::string> names;
    for (const ClipCase& c : clipCases) {
        SCOPED_TRACE(c.label);
        const std::shared_ptr<const AudioClip> clip = c.make();
        ASSERT_NE(clip, nullptr);
        ASSERT_FALSE(clip->Samples().empty());
        EXPECT_EQ(clip->sampleRate, 44100);
        EXPECT_GE(clip->Seconds(), c.minSeconds);
        EXPECT_LE(clip->Seconds(), c.maxSeconds);
        const bool inRange =
            std::all_of(clip->Samples().begin(), clip->Samples().end(),
                        [](float s) { return std::isfinite(s) && std::abs(s) <= 1.0f; });
        EXPECT_TRUE(inRange);
        EXPECT_GT(Rms(clip->Samples(), 0, clip->Samples().size()), c.minRms);
        // The set drops equal names, so two clips sharing one would leave it smaller than the
        // table.
        names.insert(clip->name);
    }
    EXPECT_EQ(names.size(), std::size(clipCases)) << "clip names must tell the sounds apart";
}

TEST(ClipsTest, OneShotsDieAwayToSilenceAtTheirEnd) {
    for (const ClipCase& c : clipCases) {
        if (!c.oneShot) {
            continue;
        }
        SCOPED_TRACE(c.label);
        const std::vector<float>& samples = c.make()->Samples();
        const std::size_t tenth = samples.size() / 10;
        // A last sample near zero may be a chance crossing, so the final tenth as a whole must
        // also stay under a quarter of the clip's overall level.
        EXPECT_LT(std::abs(samples.back()), 1e-3f);
        EXPECT_LT(Rms(samples, samples.size() - tenth, samples.size()),
                  0.25f * Rms(samples, 0, samples.size()));
    }
}

TEST(ClipsTest, HitsAreLoudestAtTheStrike) {
    // The swoosh is a one-shot too but is not listed, so it is free to swell later.
    for (const auto& make : {Clips::Score, Clips::Click, Clips::Crash}) {
        const std::shared_ptr<const AudioClip> clip = make();
        SCOPED_TRACE(clip->name);
        // The first quarter is held against the other three together: in a 0.6 s clip the first
        // 0.15 s must have more than twice the level of the remaining 0.45 s.
        const std::size_t quarter = clip->Samples().size() / 4;
        EXPECT_GT(Rms(clip->Samples(), 0, quarter),
                  2.0f * Rms(clip->Samples(), quarter, clip->Samples().size()));
    }
}

TEST(ClipsTest, BackgroundWrapsFromItsLastSampleToItsFirstWithoutAJump) {
    const std::vector<float>& samples = Clips::Background()->Samples();
    double squaredSteps = 0.0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const double step = double(samples[i]) - double(samples[i - 1]);
        squaredSteps += step * step;
    }
    // The usual step between neighbouring samples serves as the measure, so the limit follows the
    // loudness and pitch of the pad. There is one step fewer than there are samples; the missing
    // one is the seam itself.
    const float rmsStep = float(std::sqrt(squaredSteps / double(samples.size() - 1)));
    const float seam = std::abs(samples.front() - samples.back());
    EXPECT_LE(seam, 3.0f * rmsStep) << "seam " << seam << ", typical step " << rmsStep;
    // Not silent at the seam, or the check above would hold trivially.
    EXPECT_GT(Rms(samples, 0, 4410) + Rms(samples, samples.size() - 4410, samples.size()), 0.01f);
}
// Two voices over a short loop, the first wrapping round it twice: added in runs of any size,
// the loop holds exactly the sums of one pass voice after voice.
TEST(WrappedVoiceTest, RunsOfAnySizeGiveTheSumsOfOnePass) {
    constexpr std::size_t loopSize = 300;
    const float rate = float(Synth::sampleRate);
    // A voice with state, as the rotors are: each sample depends on the one before.
    auto voice = [](float scale) {
        // The captured state changes with each call, so each use needs a fresh voice: a used one
        // would go on from where it stopped.
        return [scale, state = 0.1f](float t) mutable {
            state = state * 0.97f + std::sin(t * 900.0f) * scale;
            return state;
        };
    };
    struct Part {
        float start;
        float seconds;
        float scale;
    };
    // In samples, the first voice starts at 100 and lasts 700, passing the end of the loop at 300
    // and again at 600. The second starts at 250 and lasts 120, passing it once.
    const Part parts[] = {{100.0f / rate, 700.0f / rate, 0.3f},
                          {250.0f / rate, 120.0f / rate, 0.7f}};
    std::vector<float> expected(loopSize, 0.0f);
    for (const Part& p : parts) {
        auto sample = voice(p.scale);
        const std::size_t first = std::size_t(p.start * rate);
        for (std::size_t i = 0; i < std::size_t(p.seconds * rate); ++i) {
            // The time given to the voice counts from its own start, while the modulo finds the
            // place in the loop: sample 200 of the first voice lands at (100 + 200) % 300 = 0.
            expected[(first + i) % loopSize] += sample(float(i) / rate);
        }
    }
    for (const std::size_t run : {std::size_t(1), std::size_t(7), std::size_t(299), SIZE_MAX}) {
        SCOPED_TRACE(run);
        std::vector<float> loop(loopSize, 0.0f);
        std::size_t added = 0;
        for (const Part& p : parts) {
            Synth::WrappedVoice wrapped(p.start, p.seconds, voice(p.scale));
            while (!wrapped.Done()) {
                const std::size_t n = wrapped.Add(loop, run);
                // A run that added nothing would keep this loop going for ever.
                ASSERT_GT(n, 0u);
                ASSERT_LE(n, run);
                added += n;
            }
        }
        // 700 + 120 samples, wrapped or not.
        EXPECT_EQ(added, 820u);
        // Float sums depend on their order, so exact equality needs the voices added in the same
        // order as above, with neither time nor state starting over between runs.
        EXPECT_EQ(loop, expected);
    }
}

// A layer that reads what the layers before it added, with state carried from sample to sample:
// the clip is the same however its runs are cut.
TEST(LayersTest, RunsOfAnySizeGiveTheSamplesOfOnePassALayerAtATime) {
    // Builds new layers for each use, because `echo` carries `last` from one run to the next.
    auto layers = [] {
        auto ramp = [](std::vector<float>& s, std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) {
                s[i] += float(i) * 0.01f;
            }
        };
        auto echo = [last = 0.0f](std::vector<float>& s, std::size_t begin,
                                  std::size_t end) mutable {
            for (std::size_t i = begin; i < end; ++i) {
                last = 0.5f * last + s[i];
                s[i] = last;
            }
        };
        return Synth::Layers({ramp, echo});
    };
    std::vector<float> expected(100, 0.0f);
    ASSERT_TRUE(layers().Add(expected, SIZE_MAX));
    // The ramp 0, 0.01, 0.02 becomes 0, 0.01 and 0.5 * 0.01 + 0.02 = 0.025, which shows that it
    // was in place before the echo read it.
    EXPECT_FLOAT_EQ(expected[1], 0.01f);
    EXPECT_FLOAT_EQ(expected[2], 0.025f);
    // A call may finish one layer and go on into the next. With runs of 7, the 15th call takes the
    // last 2 samples of the ramp and the first 5 of the echo, so the 200 samples need 29 calls and
    // not twice 15.
    for (const std::size_t run : {std::size_t(1), std::size_t(7), std::size_t(99)}) {
        SCOPED_TRACE(run);
        std::vector<float> samples(100, 0.0f);
        Synth::Layers cut = layers();
        // Starts at 1 because the call that completes the clip ends the loop without entering its
        // body.
        int calls = 1;
        while (!cut.Add(samples, run)) {
            ++calls;
        }
        // Each layer's 100 samples, `run` a call.
        EXPECT_EQ(calls, int((200 + run - 1) / run));
        EXPECT_EQ(samples, expected);
    }
}

// The one-shots too are made a little at a time, levelled only once complete.
TEST(ClipsTest, OneShotsMadeInSmallPiecesAreLevelledAtTheEnd) {
    // Each clip comes with the peak it is levelled to, which its loudest sample must reach.
    const std::pair<std::function<std::shared_ptr<const AudioClip>()>, float> cases[] = {
        {Clips::Score, 0.9f}, {Clips::Click, 0.45f}, {Clips::Crash, 0.85f}, {Clips::Swoosh, 0.6f}};
    for (const auto& [make, peak] : cases) {
        const std::shared_ptr<const AudioClip> clip = make();
        SCOPED_TRACE(clip->name);
        // One clip that is already made ends the whole test, not just its own turn.
        if (clip->Made()) {
            GTEST_SKIP() << "made already by an earlier test in this process";
        }
        int calls = 1;
        while (!clip->MakeSome(512)) {
            ++calls;
            ASSERT_LT(calls, 1000) << "never complete";
        }
        // Each sample has to be worked on at least once: 0.5 s are 22050 samples, which at 512 a
        // call take no fewer than 43 calls.
        EXPECT_GE(std::size_t(calls), clip->SampleCount() / 512);
        float loudest = 0.0f;
        for (const float s : clip->Samples()) {
            loudest = std::max(loudest, std::abs(s));
        }
        EXPECT_FLOAT_EQ(loudest, peak);
    }
}

// Made between frames a little at a time, the pad is the same loop however it was cut up.
TEST(ClipsTest, BackgroundMadeInSmallPiecesIsCompleteOnlyAtTheEnd) {
    const std::shared_ptr<const AudioClip> clip = Clips::Background();
    if (clip->Made()) {
        GTEST_SKIP() << "made already by an earlier test in this process";
    }
    int calls = 1;
    ASSERT_FALSE(clip->MakeSome(1000));
    // The amount counts samples of voices, not of the loop: 47 s are about 2.07 million, some 42
    // calls of 50000, whereas a single pass over even a 16 s loop would take only 15.
    while (!clip->MakeSome(50000)) {
        ++calls;
        ASSERT_LT(calls, 1000) << "never complete";
    }
    // The chords and bells add up to about 47 s of voices.
    EXPECT_GT(calls, 30);
    // Voices overlap and add up, so the final peak is not known until the last one is in.
    float peak = 0.0f;
    for (const float s : clip->Samples()) {
        peak = std::max(peak, std::abs(s));
    }
    EXPECT_FLOAT_EQ(peak, 0.5f) << "levelled once every voice is in";
}
} // namespace
