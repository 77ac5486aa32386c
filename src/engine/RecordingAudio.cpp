/*
 * Logs backend calls as events and updates a map of voice states beside them. Play and SetVolume
 * add a voice that is missing, while Stop and Release log the call but leave the map without it.
 * Positions move only through Advance, so one-shots end and loops wrap only when it is called.
 */
#include "engine/RecordingAudio.h"

#include <cmath>
#include <utility>

void RecordingAudio::Record(Event event) {
    // The older half goes at once, so dropping costs a move per event on average.
    if (events.size() >= maxEvents) {
        events.erase(events.begin(), events.begin() + long(maxEvents / 2));
    }
    events.push_back(std::move(event));
}

void RecordingAudio::Play(int voice, const AudioClip& clip, bool loop, float volume) {
    Record({EventKind::Play, voice, clip.name, loop, volume});
    Voice& state = voices[voice];
    state.playing = true;
    state.clip = clip.name;
    state.clipSeconds = clip.Seconds();
    state.loop = loop;
    state.volume = volume;
    state.position = 0.0f;
}

void RecordingAudio::Stop(int voice) {
    const auto found = voices.find(voice);
    Record({EventKind::Stop, voice, found != voices.end() ? found->second.clip : "", false, 0.0f});
    if (found != voices.end()) {
        found->second.playing = false;
        found->second.position = 0.0f;
    }
}

void RecordingAudio::SetVolume(int voice, float volume) {
    // A voice given a volume first is added with an empty clip and not playing; a later Play
    // replaces that volume with its own.
    Voice& state = voices[voice];
    Record({EventKind::SetVolume, voice, state.clip, state.loop, volume});
    state.volume = volume;
}

void RecordingAudio::SetMasterVolume(float volume) {
    Record({EventKind::SetMaster, 0, "", false, volume});
    masterVolume = volume;
}

void RecordingAudio::Release(int voice) {
    const auto found = voices.find(voice);
    // Recorded before the erase, since the clip name is read from the entry.
    Record(
        {EventKind::Release, voice, found != voices.end() ? found->second.clip : "", false, 0.0f});
    if (found != voices.end()) {
        voices.erase(found);
    }
}

void RecordingAudio::Advance(float seconds) {
    for (auto& [voice, state] : voices) {
        if (!state.playing) {
            continue;
        }
        state.position += seconds;
        if (state.position < state.clipSeconds) {
            continue;
        }
        // The overshoot is kept: a 2 s loop at 1.5 s advanced by 3 s reaches 4.5 and wraps to 0.5.
        // A looping clip of zero length ends like a one-shot, because fmod by zero gives NaN.
        if (state.loop && state.clipSeconds > 0.0f) {
            state.position = std::fmod(state.position, state.clipSeconds);
        } else {
            state.playing = false;
            state.position = state.clipSeconds;
        }
    }
}

const RecordingAudio::Voice* RecordingAudio::Find(int voice) const {
    const auto found = voices.find(voice);
    return found != voices.end() ? &found->second : nullptr;
}

bool RecordingAudio::Audible(int voice) const {
    const Voice* state = Find(voice);
    return state != nullptr && state->playing && masterVolume > 0.0f && state->volume > 0.0f;
}
