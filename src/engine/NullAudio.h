#pragma once
#include "platform/AudioBackend.h"

// Plays nothing: the audio backend until the driver installs one.
class NullAudio : public AudioBackend {
public:
    void Play(int, const AudioClip&, bool, float) override {}
    void Stop(int) override {}
    void SetVolume(int, float) override {}
    void SetMasterVolume(float) override {}
    void Release(int) override {}
};
