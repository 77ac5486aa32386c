/*
 * Each clip pairs a sample count with a part, a function that fills the buffer a limited number of
 * samples per call and returns true once the sound is finished. One-shots run their layers through
 * OneShot, which fades and levels the result at the end; the background adds its voices one by one
 * and is levelled only. Noise, filters, rotors and decays carry their state from one sample to the
 * next, so samples have to be made in order, each once. The noise seeds are fixed, so a sound
 * comes out the same each time.
 */
#include "scenes/Clips.h"

#include "synth/BandPass.h"
#include "synth/Decay.h"
#include "synth/HighPass.h"
#include "synth/Layers.h"
#include "synth/Noise.h"
#include "synth/Rotor.h"
#include "synth/SynthRate.h"
#include "synth/WrappedVoice.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <numbers>
#include <utility>

namespace {
using Synth::BandPass;
using Synth::Decay;
using Synth::HighPass;
using Synth::Layers;
using Synth::Noise;
using Synth::Rotor;
using Synth::sampleRate;
using Synth::twoPi;
using Synth::WrappedVoice;

// The fraction is cut off; 12 s at 44100 samples a second gives 529200.
std::size_t SampleCount(float seconds) {
    return std::size_t(seconds * float(sampleRate));
}

float TimeOf(std::size_t index) {
    return float(index) / float(sampleRate);
}

float SmoothStep(float x) {
    const float t = std::clamp(x, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

void Normalise(std::vector<float>& samples, float peak) {
    float loudest = 0.0f;
    for (const float s : samples) {
        loudest = std::max(loudest, std::abs(s));
    }
    // Silence has no peak to scale from, and the division below would be by zero.
    if (loudest <= 0.0f) {
        return;
    }
    const float gain = peak / loudest;
    for (float& s : samples) {
        s *= gain;
    }
}

// Brings a one-shot's tail to exactly zero so it never ends on a click.
void FadeOut(std::vector<float>& samples, float seconds) {
    // Capped at the clip's size, or the index below would wrap under zero. i counts back from the
    // end: the last sample is multiplied by 0, the one before it by 1 / length. A fade of 0
    // seconds changes nothing.
    const std::size_t length = std::min(samples.size(), SampleCount(seconds));
    for (std::size_t i = 0; i < length; ++i) {
        samples[samples.size() - 1 - i] *= float(i) / float(length);
    }
}

// A one-shot: its layers, then its tail faded to silence over `fadeSeconds` and its level.
AudioClip::Part OneShot(std::vector<Layers::Layer> layers, float fadeSeconds, float peak) {
    // Mutable, because the layers keep their place and state between calls.
    return [layers = Layers(std::move(layers)), fadeSeconds, peak](std::vector<float>& samples,
                                                                   std::size_t budget) mutable {
        // The fade and the level wait until the layers are complete: applied to a half-made
        // buffer, they would scale some samples and miss the rest. The fade goes first, so that
        // the peak is measured on what will be heard.
        if (!layers.Add(samples, budget)) {
            return false;
        }
        FadeOut(samples, fadeSeconds);
        Normalise(samples, peak);
        return true;
    };
}

// One sine of a struck sound; ratio multiplies the fundamental's frequency.
struct Partial {
    float ratio = 1.0f;
    float amplitude = 1.0f;
    float decay = 0.1f; // seconds to fall by 1/e
};

AudioClip::Part MakeScore() {
    auto chime = [noise = Noise(0x5c0e), strikeFilter = HighPass(4000.0f)](
                     std::vector<float>& samples, std::size_t begin, std::size_t end) mutable {
        constexpr float fundamental = 1318.5f;
        // Struck-glass modes, the higher ones dying faster; the detuned twin of the fundamental
        // beats against it for the shimmer.
        constexpr Partial partials[] = {{1.0f, 1.0f, 0.16f},
                                        {1.0026f, 0.35f, 0.22f},
                                        {2.76f, 0.45f, 0.085f},
                                        {5.40f, 0.22f, 0.045f},
                                        {8.93f, 0.08f, 0.025f}};
        for (std::size_t i = begin; i < end; ++i) {
            const float t = TimeOf(i);
            float sum = 0.0f;
            // The detuned twin lies at 1.0026 * 1318.5, about 1321.9 Hz, so the pair beats some
            // 3.4 times a second.
            for (const Partial& p : partials) {
                sum += p.amplitude * std::exp(-t / p.decay) *
                       std::sin(twoPi * fundamental * p.ratio * t);
            }
            const float strike =
                0.25f * std::exp(-t / 0.002f) * strikeFilter.Process(noise.Signed());
            // The 1.5 ms ramp keeps the sines from starting with a jump; the strike stays outside
            // it, as its first instant is the knock itself. Assigned, not added: this is the
            // clip's only layer.
            samples[i] = std::min(t / 0.0015f, 1.0f) * sum + strike;
        }
    };
    return OneShot({chime}, 0.05f, 0.9f);
}

AudioClip::Part MakeClick() {
    BandPass filter;
    filter.Tune(3500.0f, 0.9f);
    auto tick = [noise = Noise(0xc11c), filter](std::vector<float>& samples, std::size_t begin,
                                                std::size_t end) mutable {
        for (std::size_t i = begin; i < end; ++i) {
            const float t = TimeOf(i);
            const float noisy = 0.6f * std::exp(-t / 0.003f) * filter.Process(noise.Signed());
            const float blip = 0.7f * std::exp(-t / 0.008f) * std::sin(twoPi * 1800.0f * t);
            // Here the ramp, 0.4 ms or about 18 samples, covers the noise as well as the blip.
            samples[i] = std::min(t / 0.0004f, 1.0f) * (noisy + blip);
        }
    };
    return OneShot({tick}, 0.008f, 0.45f);
}

// One crack of the glass: when it starts and how fast it dies, in seconds.
struct Burst {
    float start = 0.0f;
    float amplitude = 1.0f;
    float decay = 0.05f;
};

Layers::Layer ShatterNoise() {
    static constexpr Burst bursts[] = {{0.0f, 1.0f, 0.05f},
                                       {0.035f, 0.7f, 0.04f},
                                       {0.08f, 0.5f, 0.05f},
                                       {0.15f, 0.35f, 0.06f},
                                       {0.26f, 0.2f, 0.08f}};
    std::vector<Decay> decays;
    // One decay for each burst, matched by index in the loop below.
    for (const Burst& b : bursts) {
        decays.emplace_back(b.decay);
    }
    return [noise = Noise(0xc7a5), first = HighPass(2500.0f), second = HighPass(2500.0f),
            bed = Decay(0.18f),
            decays](std::vector<float>& samples, std::size_t begin, std::size_t end) mutable {
        for (std::size_t i = begin; i < end; ++i) {
            const float t = TimeOf(i);
            // A quiet bed of noise under the bursts, which ties them together.
            float envelope = 0.25f * std::min(t / 0.001f, 1.0f) * bed.Next();
            for (std::size_t b = 0; b < std::size(bursts); ++b) {
                const float age = t - bursts[b].start;
                // A burst's decay is stepped only from its start on, so the burst at 0.035 s
                // begins at full strength and not already partly faded.
                if (age >= 0.0f) {
                    envelope +=
                        bursts[b].amplitude * std::min(age / 0.001f, 1.0f) * decays[b].Next();
                }
            }
            // Two high-pass filters in series cut the lows more steeply than one. Added to the
            // buffer, since the crash has other layers in it.
            samples[i] += envelope * second.Process(first.Process(noise.Signed()));
        }
    };
}

// One ping: the samples it covers, from first up to but not including last, with its own
// oscillator and decay.
struct Shard {
    std::size_t first = 0;
    std::size_t last = 0;
    float amplitude = 0.0f;
    Rotor tone;
    Decay fall;
};

// Shards ringing on: short high sine pings, most of them early.
Layers::Layer Tinkles(std::size_t length) {
    Noise random(0x7147);
    const float seconds = TimeOf(length);
    std::vector<Shard> shards;
    for (int shard = 0; shard < 60; ++shard) {
        // Squaring u crowds the starts towards zero: 0.5 gives 0.15 s out of 0.6 s. The draws come
        // from one seeded sequence, so adding, dropping or reordering one changes the shards that
        // follow.
        const float u = random.Unit();
        const float start = 0.6f * u * u;
        const float frequency = 2500.0f + 6500.0f * random.Unit();
        const float decay = 0.015f + 0.065f * random.Unit();
        // Later shards are softer: in a 0.7 s clip, one starting at 0.35 s has half the amplitude
        // it would have at the start.
        const float amplitude = (0.15f + 0.25f * random.Unit()) * (1.0f - start / seconds);
        const std::size_t first = SampleCount(start);
        // After seven decay times about a thousandth of the level is left, so the ping can stop
        // there; the cap keeps it inside the clip.
        const std::size_t last = std::min(length, first + SampleCount(decay * 7.0f));
        shards.push_back({first, last, amplitude, Rotor(frequency), Decay(decay)});
    }
    return [shards](std::vector<float>& samples, std::size_t begin, std::size_t end) mutable {
        for (Shard& s : shards) {
            // The part of this shard that falls in the requested range. It may be empty, and then
            // its tone and decay stay where they were for a later call.
            for (std::size_t i = std::max(begin, s.first); i < std::min(end, s.last); ++i) {
                const float attack = std::min(TimeOf(i - s.first) / 0.0005f, 1.0f);
                samples[i] += s.amplitude * attack * s.fall.Next() * float(s.tone.Sin());
                s.tone.Step();
            }
        }
    };
}

// The ball's knock on the pane, under the glass: a low sine bending downwards.
Layers::Layer Thud() {
    return [phase = 0.0f](std::vector<float>& samples, std::size_t begin, std::size_t end) mutable {
        for (std::size_t i = begin; i < std::min(end, SampleCount(0.25f)); ++i) {
            const float t = TimeOf(i);
            // The pitch falls from 130 Hz towards 70 Hz, so the phase is summed step by step; a
            // sine of the current frequency times t would bend wrongly. The captured phase carries
            // the sum over to the next call.
            phase += twoPi * (70.0f + 60.0f * std::exp(-t / 0.03f)) / float(sampleRate);
            samples[i] +=
                0.5f * std::min(t / 0.002f, 1.0f) * std::exp(-t / 0.04f) * std::sin(phase);
        }
    };
}

// The length has to be the clip's own sample count, as the shards are cut off and softened by it.
AudioClip::Part MakeCrash(std::size_t length) {
    return OneShot({ShatterNoise(), Tinkles(length), Thud()}, 0.04f, 0.85f);
}

AudioClip::Part MakeSwoosh() {
    auto sweep = [noise = Noise(0x5005), filter = BandPass()](
                     std::vector<float>& samples, std::size_t begin, std::size_t end) mutable {
        // The arc spans the whole clip, not the range of this call.
        const float span = float(samples.size());
        for (std::size_t i = begin; i < end; ++i) {
            const float arc = std::sin(std::numbers::pi_v<float> * float(i) / span);
            // Retuning every 16 samples saves a power per sample. The test uses the index in the
            // clip, so the ranges of the calls don't shift it, and sample 0 tunes the filter
            // before its first use.
            if (i % 16 == 0) {
                // Up from 600 Hz to about 2.7 kHz at the middle and back down.
                filter.Tune(600.0f * std::pow(4.5f, arc), 1.5f);
            }
            samples[i] = arc * arc * filter.Process(noise.Signed());
        }
    };
    // No fade is needed: the squared arc already brings the end down to almost nothing.
    return OneShot({sweep}, 0.0f, 0.6f);
}

// Four chords of 3 s fill the loop; a change to either length or to the number of chords needs the
// others to follow.
constexpr float loopSeconds = 12.0f;
constexpr float chordSeconds = 3.0f;

// The rotor's sine with a little of its 2nd and 3rd harmonic (double- and triple-angle forms).
float Harmonics(const Rotor& rotor) {
    const float s = float(rotor.Sin());
    const float c = float(rotor.Cos());
    return s + 0.12f * 2.0f * s * c + 0.05f * s * (3.0f - 4.0f * s * s);
}

struct Chord {
    double bass = 0.0;
    double notes[3] = {};
};

// A soft pad chord: each note two slightly detuned sines with a little 2nd and 3rd harmonic, the
// bass below the others; slow swell in, held to the chord's end, then a long release under the
// next chord. All notes run in one pass so their rotors step side by side.
WrappedVoice ChordVoice(float start, const Chord& chord) {
    constexpr float attack = 1.2f;
    constexpr float release = 1.8f;
    constexpr float detune = 0.3f;
    // The bass comes first, matching the first and loudest of the amplitudes below.
    const double frequencies[] = {chord.bass, chord.notes[0], chord.notes[1], chord.notes[2]};
    std::vector<Rotor> low;
    std::vector<Rotor> high;
    for (const double frequency : frequencies) {
        // The two sines of a note are 0.6 Hz apart, a slow swell of one beat in about 1.7 s.
        low.emplace_back(frequency - detune);
        high.emplace_back(frequency + detune);
    }
    // A voice lasts 4.8 s, so it overlaps the next chord by 1.8 s. The last one starts at 9 s and
    // ends at 13.8 s, past the loop's 12 s; that tail belongs under the loop's beginning.
    return WrappedVoice(start, chordSeconds + release, [low, high](float t) mutable {
        constexpr float amplitudes[] = {0.2f, 0.14f, 0.14f, 0.14f};
        float tone = 0.0f;
        for (std::size_t n = 0; n < low.size(); ++n) {
            tone += amplitudes[n] * (Harmonics(low[n]) + Harmonics(high[n]));
            low[n].Step();
            high[n].Step();
        }
        // The second factor stays 1 until the chord's 3 s are over, then falls: at 3.9 s it is one
        // half.
        return SmoothStep(t / attack) * (1.0f - SmoothStep((t - chordSeconds) / release)) * tone;
    });
}

// A quiet bell note for the sparse melody over the pad.
WrappedVoice BellVoice(float start, double frequency) {
    // The octave above the note is weaker and dies sooner, so the bell starts bright and mellows.
    return WrappedVoice(start, 4.0f,
                        [tone = Rotor(frequency), octave = Rotor(frequency * 2.0),
                         toneFall = Decay(0.9f), octaveFall = Decay(0.4f)](float t) mutable {
                            const float envelope = std::min(t / 0.008f, 1.0f);
                            const float sample =
                                envelope * (toneFall.Next() * float(tone.Sin()) +
                                            0.15f * octaveFall.Next() * float(octave.Sin()));
                            tone.Step();
                            octave.Step();
                            return 0.15f * sample;
                        });
}

// Start in seconds from the loop's beginning, frequency in hertz.
struct BellNote {
    float start = 0.0f;
    double frequency = 0.0;
};

std::vector<WrappedVoice> BackgroundVoices() {
    // C, Am, Dsus4, G6: only the notes of the C major pentatonic scale.
    constexpr Chord chords[] = {{130.81, {261.63, 329.63, 392.00}},
                                {110.00, {220.00, 329.63, 523.25}},
                                {146.83, {293.66, 392.00, 440.00}},
                                {98.00, {196.00, 293.66, 329.63}}};
    constexpr BellNote melody[] = {{0.75f, 659.26}, {2.25f, 783.99}, {3.75f, 880.00},
                                   {6.0f, 783.99},  {8.25f, 659.26}, {9.75f, 587.33},
                                   {11.25f, 523.25}};
    std::vector<WrappedVoice> voices;
    float start = 0.0f;
    for (const Chord& chord : chords) {
        voices.push_back(ChordVoice(start, chord));
        start += chordSeconds;
    }
    for (const BellNote& note : melody) {
        voices.push_back(BellVoice(note.start, note.frequency));
    }
    return voices;
}

// The pad's voices one after another, `budget` samples a call, then the level.
AudioClip::Part MakeBackground() {
    return [voices = BackgroundVoices(), next = std::size_t(0)](std::vector<float>& samples,
                                                                std::size_t budget) mutable {
        while (next < voices.size() && budget > 0) {
            // Add returns how much of the budget it used. That has to be no more than it was
            // given, as an unsigned budget would wrap.
            budget -= voices[next].Add(samples, budget);
            // What is left of the budget goes to the next voice in the same call.
            if (voices[next].Done()) {
                ++next;
            }
        }
        if (next < voices.size()) {
            return false;
        }
        // Levelled once all voices are in, since the peak isn't known before. There is no fade, as
        // it would leave a dip at the loop's seam.
        Normalise(samples, 0.5f);
        return true;
    };
}
} // namespace

// The static local makes the clip once, even if several threads ask first at the same time; the
// other getters work alike.
std::shared_ptr<const AudioClip> Clips::Score() {
    static const std::shared_ptr<const AudioClip> clip =
        AudioClip::InParts("score", sampleRate, SampleCount(0.6f), MakeScore());
    return clip;
}

std::shared_ptr<const AudioClip> Clips::Click() {
    static const std::shared_ptr<const AudioClip> clip =
        AudioClip::InParts("click", sampleRate, SampleCount(0.04f), MakeClick());
    return clip;
}

std::shared_ptr<const AudioClip> Clips::Crash() {
    // Both counts have to come from the same duration.
    static const std::shared_ptr<const AudioClip> clip =
        AudioClip::InParts("crash", sampleRate, SampleCount(0.7f), MakeCrash(SampleCount(0.7f)));
    return clip;
}

std::shared_ptr<const AudioClip> Clips::Swoosh() {
    static const std::shared_ptr<const AudioClip> clip =
        AudioClip::InParts("swoosh", sampleRate, SampleCount(0.18f), MakeSwoosh());
    return clip;
}

std::shared_ptr<const AudioClip> Clips::Background() {
    static const std::shared_ptr<const AudioClip> clip =
        AudioClip::InParts("background", sampleRate, SampleCount(loopSeconds), MakeBackground());
    return clip;
}

// Creates the clip objects that nobody has asked for yet.
std::vector<std::shared_ptr<const AudioClip>> Clips::All() {
    return {Score(), Click(), Crash(), Swoosh(), Background()};
}
