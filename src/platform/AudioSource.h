#pragma once
#include "platform/AudioClip.h"
#include "platform/Component.h"

#include <memory>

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
