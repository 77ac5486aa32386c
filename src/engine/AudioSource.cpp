#include "platform/Audio.h"

namespace {
int nextVoice = 0;
float masterVolume = 1.0f;
} // namespace

AudioSource::AudioSource() : voice(++nextVoice) {}

AudioSource::~AudioSource() {
    Audio().Release(voice);
}

void AudioSource::SetVolume(float v) {
    volume = v;
    Audio().SetVolume(voice, v);
}

void AudioSource::Play() {
    if (clip) {
        Audio().Play(voice, *clip, loop, volume);
    }
}

void AudioSource::Stop() {
    Audio().Stop(voice);
}

namespace AudioListener {
void SetVolume(float volume) {
    masterVolume = volume;
    Audio().SetMasterVolume(volume);
}
float Volume() {
    return masterVolume;
}
} // namespace AudioListener
