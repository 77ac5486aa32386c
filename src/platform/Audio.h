#pragma once
// Audio voices and the master volume, as a model that backends play.
#include "platform/Engine.h"

#include <memory>
#include <string>
#include <vector>

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    // Mono samples in [-1, 1].
    std::vector<float> samples;
    float Seconds() const {
        return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0.0f;
    }
};

// One playback voice on a scene object.
class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    bool playOnCreate = false;

    float Volume() const { return volume; }
    void SetVolume(float v);
    // Starts from the beginning, also when already sounding.
    void Play();
    void Stop();
    int Voice() const { return voice; }

private:
    int voice = 0;
    float volume = 1.0f;
};

// The master output volume.
namespace AudioListener {
void SetVolume(float volume);
float Volume();
} // namespace AudioListener

// What plays the voices: the SDL_mixer device, or a recorder headless and in tests.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void Play(int voice, const AudioClip& clip, bool loop, float volume) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void SetMasterVolume(float volume) = 0;
    virtual void Release(int voice) = 0;
};
AudioBackend& Audio();
void SetAudio(AudioBackend* backend);
