#pragma once
#include "audio/InputAudio.h"
#include "audio/TypeAudio.h"
#include "platform/Audio.h"
#include "platform/Engine.h"

#include <map>
#include <vector>

// The game's single sound player: one voice per configured clip, keyed by its kind.
class MainAudio : public Behaviour {
public:
    const char* ClassName() const override { return "MainAudio"; }
    // Before the screen manager, so the background loop is already playing (silently when
    // muted) when the saved sound setting is applied, and is heard as soon as it is switched on.
    int ExecutionOrder() const override { return -50; }

    static MainAudio* Main();

    // Plays the kind's clip from its beginning; ignored while muted.
    void PlaySound(TypeAudio type);
    // `bol` says whether sound is on (true) or off (false).
    void MuteSound(bool bol);
    void StopBGSound();

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

    // Scene setting; the order in which the voices are made.
    std::vector<InputAudio> listInputAudio;
    bool isMute = false;

private:
    void AddComponienAudioSources();
    // Null (and a log line) when no clip is configured for the kind.
    AudioSource* SourceOf(TypeAudio type) const;

    static MainAudio* main;
    std::vector<AudioSource*> sound;
    std::map<TypeAudio, AudioSource*> audioDict;
};
