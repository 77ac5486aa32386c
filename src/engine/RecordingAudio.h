#pragma once
// An audio backend that plays nothing but keeps a log of every call and a model of each voice,
// so headless runs and tests can see what would be sounding.
#include "platform/Audio.h"

#include <map>
#include <string>
#include <vector>

class RecordingAudio : public AudioBackend {
public:
    enum class EventKind { Play, Stop, SetVolume, SetMaster, Release };

    // One backend call. SetMaster has voice 0 and carries the master volume.
    struct Event {
        EventKind kind = EventKind::Play;
        int voice = 0;
        std::string clip;
        bool loop = false;
        float volume = 0.0f;
    };

    // What a voice is doing. Stop rewinds; a voice that is only given a volume has no clip yet.
    struct Voice {
        bool playing = false;
        std::string clip;
        float clipSeconds = 0.0f;
        bool loop = false;
        float volume = 1.0f;
        float position = 0.0f; // seconds into the clip
    };

    void Play(int voice, const AudioClip& clip, bool loop, float volume) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    void SetMasterVolume(float volume) override;
    void Release(int voice) override;

    // Moves every playing voice on; one-shots stop at their clip's end, loops wrap around.
    void Advance(float seconds);

    // The latest calls, oldest first: at most `maxEvents`, so a long run keeps a bounded log.
    const std::vector<Event>& Events() const { return events; }
    void ClearEvents() { events.clear(); }
    // The voice's state, or nullptr when the voice was never touched or has been released.
    const Voice* Find(int voice) const;
    float MasterVolume() const { return masterVolume; }
    // Playing and heard: both the master and the voice volume are above zero.
    bool Audible(int voice) const;

    static constexpr size_t maxEvents = 4096;

private:
    void Record(Event event);

    std::vector<Event> events;
    std::map<int, Voice> voices;
    float masterVolume = 1.0f;
};
