#pragma once
#include "platform/AudioClip.h"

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
