#include "mixer/MixerAudio.h"
#include "mixer/PendingMixer.h"
#include "platform/Log.h"
#include "scenes/Clips.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
// Points SDL at its disk driver, which writes the mixed output as raw samples to a file.
class DiskAudio {
public:
    DiskAudio()
        : path(std::filesystem::temp_directory_path() /
               ("hueroll_mixer_" + std::to_string(getpid()) + ".raw")) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    }
    ~DiskAudio() {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        std::filesystem::remove(path);
    }
    // The device is 16-bit; the file is only complete once the backend has closed it.
    std::vector<std::int16_t> Samples() const {
        std::ifstream in(path, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
        std::vector<std::int16_t> samples(bytes.size() / sizeof(std::int16_t), 0);
        std::copy_n(bytes.data(), samples.size() * sizeof(std::int16_t),
                    reinterpret_cast<char*>(samples.data()));
        return samples;
    }

private:
    std::filesystem::path path;
};

struct Level {
    const char* label = "";
    float master = 1.0f;
    float voice = 1.0f;
    bool heard = true;
};

void PrintTo(const Level& level, std::ostream* out) {
    *out << level.label;
}

class MixerAudioTest : public ::testing::TestWithParam<Level> {};

TEST_P(MixerAudioTest, ScoreReachesTheDeviceOnlyWhenBothVolumesAreUp) {
    const Level level = GetParam();
    DiskAudio disk;
    {
        std::unique_ptr<MixerAudio> audio = MixerAudio::Open();
        if (!audio) {
            GTEST_SKIP() << "SDL's disk audio driver did not open: " << SDL_GetError();
        }
        audio->SetMasterVolume(level.master);
        audio->Play(1, *Clips::Score(), false, level.voice);
        SDL_Delay(300);
    }
    const std::vector<std::int16_t> samples = disk.Samples();
    ASSERT_GT(samples.size(), 4096u) << "the driver wrote almost nothing";
    int peak = 0;
    for (const std::int16_t s : samples) {
        peak = std::max(peak, std::abs(int(s)));
    }
    if (level.heard) {
        // The chime peaks near 0.9 of full scale.
        EXPECT_GT(peak, 16000);
    } else {
        EXPECT_EQ(peak, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Volumes, MixerAudioTest,
                         ::testing::Values(Level{"full", 1.0f, 1.0f, true},
                                           Level{"masterOff", 0.0f, 1.0f, false},
                                           Level{"voiceOff", 1.0f, 0.0f, false}),
                         [](const auto& info) { return std::string(info.param.label); });
// Loops never end by themselves, so the count of sounding channels shows each voice's channel.
TEST(MixerAudioChannelTest, EachVoiceHoldsOneChannelThatAReleasedVoiceHandsOn) {
    DiskAudio disk;
    std::unique_ptr<MixerAudio> audio = MixerAudio::Open();
    if (!audio) {
        GTEST_SKIP() << "SDL's disk audio driver did not open: " << SDL_GetError();
    }
    const AudioClip& pad = *Clips::Background();
    constexpr int voices = 20;
    for (int voice = 1; voice <= voices; ++voice) {
        audio->Play(voice, pad, true, 0.5f);
    }
    EXPECT_EQ(Mix_Playing(-1), voices) << "every voice sounds, past the mixer's default 8";
    audio->Play(3, pad, true, 0.5f);
    EXPECT_EQ(Mix_Playing(-1), voices) << "playing again restarts the voice's own channel";
    audio->Stop(4);
    audio->Release(5);
    EXPECT_EQ(Mix_Playing(-1), voices - 2);

    const int channels = Mix_AllocateChannels(-1);
    audio->Play(voices + 1, pad, true, 0.5f);
    EXPECT_EQ(Mix_AllocateChannels(-1), channels) << "a new voice takes the released channel";
    EXPECT_EQ(Mix_Playing(-1), voices - 1);
}

TEST(MixerAudioOpenTest, WithoutADeviceSaysSoOnceAndGivesNoBackend) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::vector<std::string> lines;
    Log::SetSink([&lines](std::string_view line) { lines.emplace_back(line); });
    const std::unique_ptr<MixerAudio> audio = MixerAudio::Open();
    Log::SetSink(nullptr);
    unsetenv("SDL_AUDIODRIVER");

    EXPECT_EQ(audio, nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("audio: no device (", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("), playing silent"), std::string::npos) << lines[0];
}
int PeakOf(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    for (const std::int16_t s : samples) {
        peak = std::max(peak, std::abs(int(s)));
    }
    return peak;
}

// The device opened on its worker; one frame of `frame` on it, then a second frame and time for
// the device to play what the first left behind. Returns the peak the device wrote.
template <class Frame> int PeakAfterFirstFrame(Frame frame) {
    DiskAudio disk;
    {
        PendingMixer audio({Clips::Background()});
        bool ready = false;
        for (int i = 0; i < 500 && !ready; ++i) {
            ready = audio.Poll();
            if (!ready) {
                SDL_Delay(10);
            }
        }
        if (!ready) {
            return -1;
        }
        frame(audio);
        audio.Poll();
        SDL_Delay(300);
    }
    return PeakOf(disk.Samples());
}

// A slow first frame that starts the background loop and then applies a saved "sound off"
// must not let the loop reach the speakers in between.
TEST(PendingMixerTest, TheFirstFrameOnTheDeviceIsHeardOnlyAsItEnds) {
    const AudioClip& pad = *Clips::Background();
    const int muted = PeakAfterFirstFrame([&pad](PendingMixer& audio) {
        audio.Play(1, pad, true, 0.6f);
        SDL_Delay(200);
        audio.SetMasterVolume(0.0f);
    });
    if (muted < 0) {
        GTEST_SKIP() << "SDL's disk audio driver did not open: " << SDL_GetError();
    }
    EXPECT_EQ(muted, 0);
    const int heard =
        PeakAfterFirstFrame([&pad](PendingMixer& audio) { audio.Play(1, pad, true, 0.6f); });
    EXPECT_GT(heard, 1000) << "the device plays from the next frame on";
}
// A page's mixer: nothing opens until its gesture; then the loop that was sounding meanwhile is
// heard on the device from the frame after the handover.
TEST(PendingMixerTest, OpenedOnlyWhenAskedItStartsTheLoopThatWasSounding) {
    DiskAudio disk;
    {
        PendingMixer audio;
        audio.Play(1, *Clips::Background(), true, 0.6f);
        EXPECT_FALSE(audio.Poll());
        EXPECT_FALSE(audio.Poll()) << "no device without Open";
        EXPECT_TRUE(disk.Samples().empty()) << "nothing was opened";
        audio.Open();
        if (!audio.Poll()) {
            GTEST_SKIP() << "SDL's disk audio driver did not open: " << SDL_GetError();
        }
        audio.Open();
        audio.Poll();
        SDL_Delay(300);
    }
    EXPECT_GT(PeakOf(disk.Samples()), 1000);
}
} // namespace
