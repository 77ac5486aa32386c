#pragma once
// Plays the engine's voices on the SDL_mixer device: one mixer channel per voice.
#include "platform/Audio.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

class MixerAudio : public AudioBackend {
public:
    // Brings up SDL's audio subsystem and opens the device (44.1 kHz, 16-bit stereo). Returns
    // nullptr when there is no device, after one log line or, given `silentReason`, with that
    // line there instead; the caller then plays silent.
    // The subsystem is reference-counted by SDL, so this pairs with the window's own SDL_Init.
    static std::unique_ptr<MixerAudio> Open(std::string* silentReason = nullptr);
    // Halts everything, frees the converted clips, closes the device and the audio subsystem.
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    void Play(int voice, const AudioClip& clip, bool loop, float volume) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    void SetMasterVolume(float volume) override;
    void Release(int voice) override;
    // Makes and converts the clip's samples now rather than when it first plays.
    void Prepare(const AudioClip& clip);
    // Holds every channel where it is while the app is in the background.
    void Pause(bool paused);
    // Holds the whole output silent, whatever the master volume asks, or lets it sound again at
    // the master volume last set.
    void HoldOutput(bool held);

private:
    // A clip in the device format. The bytes belong to the entry; the chunk only points at them.
    struct Converted {
        std::string name;
        int sampleRate = 0;
        std::size_t sampleCount = 0;
        std::vector<std::uint8_t> bytes;
        Mix_Chunk* chunk = nullptr;
    };

    MixerAudio(int frequency, std::uint16_t format, int channels);
    int ChannelFor(int voice);
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    bool Convert(const AudioClip& clip, Converted& out) const;
    void Forget(const AudioClip* key);

    int deviceFrequency = 0;
    std::uint16_t deviceFormat = 0;
    int deviceChannels = 0;
    // Channels of released voices are handed to new ones, so reloaded scenes do not grow the mixer.
    std::map<int, int> voiceChannels;
    std::vector<int> freeChannels;
    int nextChannel = 0;
    int channelCount = 0;
    // Keyed by the clip's address; kept until the backend goes away.
    std::map<const AudioClip*, Converted> chunks;
    float masterVolume = 1.0f;
    bool outputHeld = false;
};
