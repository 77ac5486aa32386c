/*
 * Gives each configured clip an audio source of its own and plays the sources by kind. OnCreate
 * must run first: it builds the sources and publishes the object through Main(). OnFirstFrame then
 * sets volumes and starts the background loop.
 */
#include "audio/MainAudio.h"

#include "platform/Log.h"

#include <string>

MainAudio* MainAudio::main = nullptr;

namespace {
std::string KindText(TypeAudio type) {
    return std::to_string(static_cast<int32_t>(type));
}
} // namespace

MainAudio* MainAudio::Main() {
    return main;
}

void MainAudio::OnCreate() {
    AddComponienAudioSources();
    main = this;
}

// The test keeps an object that has since been replaced from clearing its successor.
void MainAudio::OnDestroy() {
    if (main == this) {
        main = nullptr;
    }
}

void MainAudio::AddComponienAudioSources() {
    sound.assign(listInputAudio.size(), nullptr);
    for (size_t i = 0; i < listInputAudio.size(); ++i) {
        AudioSource& source = Owner().Add<AudioSource>();
        sound[i] = &source;
        source.playOnCreate = false;
        source.clip = listInputAudio[i].audioClip;
        // A kind listed twice keeps its first voice.
        if (!audioDict.emplace(listInputAudio[i].type, &source).second) {
            // The second source stays in `sound`, but no lookup by kind reaches it.
            Log::Write("MainAudio: sound kind " + KindText(listInputAudio[i].type) +
                       " is listed twice");
        }
    }
}

void MainAudio::OnFirstFrame() {
    if (AudioSource* bg = SourceOf(TypeAudio::SoundBG)) {
        bg->loop = true;
        bg->SetVolume(0.6f);
    }
    PlaySound(TypeAudio::SoundBG);
    if (AudioSource* score = SourceOf(TypeAudio::SoundScore)) {
        score->SetVolume(0.2f);
    }
}

AudioSource* MainAudio::SourceOf(TypeAudio type) const {
    const auto it = audioDict.find(type);
    if (it == audioDict.end()) {
        Log::Write("MainAudio: no clip for sound kind " + KindText(type));
        return nullptr;
    }
    return it->second;
}

void MainAudio::PlaySound(TypeAudio type) {
    if (isMute) {
        return;
    }
    if (AudioSource* source = SourceOf(type)) {
        source->Play();
    }
}

// The flag only stops later PlaySound calls, so the listener's volume is set as well. Unmuting
// restarts no sound that was skipped meanwhile.
void MainAudio::MuteSound(bool bol) {
    isMute = !bol;
    AudioListener::SetVolume(bol ? 1.0f : 0.0f);
}

void MainAudio::StopBGSound() {
    if (AudioSource* bg = SourceOf(TypeAudio::SoundBG)) {
        bg->Stop();
    }
}
