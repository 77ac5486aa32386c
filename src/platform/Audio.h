#pragma once
// Audio voices and the master volume, as a model that backends play.
#include "platform/Engine.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    // Mono samples in [-1, 1] of a clip given as it is; empty for one made on demand.
    std::vector<float> samples;

    // A clip of `length` samples that `make` synthesises on the first call of Samples(), from
    // whichever thread asks first; a run that plays nothing never makes it.
    static std::shared_ptr<const AudioClip>
    OnDemand(std::string name, int sampleRate, std::size_t length,
             std::function<std::vector<float>(std::size_t length)> make) {
        auto clip = std::make_shared<AudioClip>();
        clip->name = std::move(name);
        clip->sampleRate = sampleRate;
        clip->pending = std::make_shared<Pending>();
        clip->pending->length = length;
        clip->pending->make = std::move(make);
        return clip;
    }
    const std::vector<float>& Samples() const {
        if (!pending) {
            return samples;
        }
        std::call_once(pending->once, [this] {
            pending->made = pending->make(pending->length);
            pending->made.resize(pending->length, 0.0f);
            pending->done = true;
        });
        return pending->made;
    }
    std::size_t SampleCount() const { return pending ? pending->length : samples.size(); }
    // Known without making the samples.
    float Seconds() const {
        return sampleRate > 0 ? float(SampleCount()) / float(sampleRate) : 0.0f;
    }
    bool Made() const { return !pending || pending->done; }

private:
    struct Pending {
        std::once_flag once;
        std::size_t length = 0;
        std::function<std::vector<float>(std::size_t)> make;
        std::vector<float> made;
        std::atomic<bool> done{false};
    };
    std::shared_ptr<Pending> pending;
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
