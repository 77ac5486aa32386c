#include "platform/Audio.h"

#include "engine/EngineImpl.h"

namespace {
EngineCore::Impl& Core() {
    return EngineCore::Get().Internals();
}
} // namespace

AudioSource::AudioSource() : voice(++Core().nextVoice) {}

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
    Core().masterVolume = volume;
    Audio().SetMasterVolume(volume);
}
float Volume() {
    return Core().masterVolume;
}
} // namespace AudioListener
