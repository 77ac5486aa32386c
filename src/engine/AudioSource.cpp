/*
 * Plays a clip on one voice of the audio backend, numbered from the core's counter at construction
 * and released at destruction.
 */
#include "platform/AudioSource.h"

#include "engine/EngineImpl.h"
#include "platform/Audio.h"

AudioSource::AudioSource() : voice(++Core().nextVoice) {}

AudioSource::~AudioSource() {
    Audio().Release(voice);
}

void AudioSource::SetVolume(float v) {
    // Kept because Play passes it on again.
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
