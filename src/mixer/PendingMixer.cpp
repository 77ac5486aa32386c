/*
 * Stands in for the mixer until its device is open. Both ways of opening end in the same future,
 * which Poll checks each frame; when it is ready, Poll takes the mixer and HandOver replays the
 * recorded state onto it. From then on the voice calls branch on whether the mixer exists. Poll
 * must keep being called, or the device is neither taken over nor heard.
 */
#include "mixer/PendingMixer.h"

#include "platform/Log.h"

#include <SDL.h>

#include <chrono>

PendingMixer::Opened
PendingMixer::OpenDevice(const std::vector<std::shared_ptr<const AudioClip>>& clips) {
    Opened opened;
    opened.mixer = MixerAudio::Open(&opened.silentReason);
    if (opened.mixer) {
        opened.mixer->HoldOutput(true);
        for (const auto& clip : clips) {
            opened.mixer->Prepare(*clip);
        }
    }
    return opened;
}

PendingMixer::PendingMixer(std::vector<std::shared_ptr<const AudioClip>> warm) {
    // The lambda owns the list, so its shared pointers keep the clips alive until the worker has
    // converted them.
    opening = std::async(std::launch::async, [warm = std::move(warm)] {
        Opened opened = OpenDevice(warm);
        // SDL frees its per-thread state (the error text) only for threads it started itself.
        SDL_TLSCleanup();
        return opened;
    });
}

void PendingMixer::Open() {
    if (settled || opening.valid()) {
        return;
    }
    // Opened on the calling thread, but delivered through a future that is ready at once, so the
    // next Poll handles it just like the worker's result.
    std::promise<Opened> opened;
    opened.set_value(OpenDevice({}));
    opening = opened.get_future();
}

PendingMixer::~PendingMixer() {
    if (opening.valid()) {
        opening.wait();
    }
}

bool PendingMixer::Poll() {
    // One whole frame has run on the device since the handover, so what it plays now is the
    // game's settled state: a loop started and muted within the first frame never slips out.
    if (mixer && !outputLive) {
        mixer->HoldOutput(false);
        outputLive = true;
    }
    if (!settled && opening.valid() &&
        opening.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        Opened opened = opening.get();
        // Set even when no device came, so a later Open does not try again.
        settled = true;
        if (!opened.silentReason.empty()) {
            Log::Write(opened.silentReason);
        }
        mixer = std::move(opened.mixer);
        if (mixer) {
            HandOver();
        }
    }
    return mixer != nullptr;
}

void PendingMixer::HandOver() {
    // The output is still held, so this volume is only remembered and takes effect when Poll lets
    // go.
    mixer->SetMasterVolume(recording.MasterVolume());
    for (const auto& [voice, clip] : clips) {
        const RecordingAudio::Voice* state = recording.Find(voice);
        if (state == nullptr) {
            continue;
        }
        if (state->playing && state->loop) {
            mixer->Play(voice, *clip, true, state->volume);
        } else {
            // A stopped or one-shot voice starts nothing, but its volume is carried over.
            mixer->SetVolume(voice, state->volume);
        }
    }
    clips.clear();
    // Comes after the loops are started, because starting a channel clears its pause.
    mixer->Pause(paused);
}

void PendingMixer::Play(int voice, const AudioClip& clip, bool loop, float volume) {
    if (mixer) {
        mixer->Play(voice, clip, loop, volume);
        return;
    }
    recording.Play(voice, clip, loop, volume);
    // The recording is not enough for the handover, which needs the clip itself to start a loop.
    clips[voice] = &clip;
}

void PendingMixer::Stop(int voice) {
    mixer ? mixer->Stop(voice) : recording.Stop(voice);
}

void PendingMixer::SetVolume(int voice, float volume) {
    mixer ? mixer->SetVolume(voice, volume) : recording.SetVolume(voice, volume);
}

void PendingMixer::SetMasterVolume(float volume) {
    mixer ? mixer->SetMasterVolume(volume) : recording.SetMasterVolume(volume);
}

void PendingMixer::Release(int voice) {
    if (mixer) {
        mixer->Release(voice);
        return;
    }
    recording.Release(voice);
    clips.erase(voice);
}

void PendingMixer::Pause(bool pause) {
    paused = pause;
    if (mixer) {
        mixer->Pause(pause);
    }
}
