#pragma once
// The SDL_mixer device, opened on a worker thread with the clips' samples made and converted
// there too, so that the first frame waits for neither (or, on a page, opened when asked). Until
// the device is ready, calls go to a recording of the voices; at the handover the looping voices
// that are sounding start on the device (one-shots already under way are let go) and every later
// call goes straight to it; the device is heard from the frame after the handover.
#include "engine/RecordingAudio.h"
#include "mixer/MixerAudio.h"

#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

class PendingMixer : public AudioBackend {
public:
    // Starts opening the device; `clips` are made ready for it on the worker.
    explicit PendingMixer(std::vector<std::shared_ptr<const AudioClip>> clips);
    // Opens nothing until Open(): for a page, whose sound may start only from a gesture and which
    // has no worker to open it on.
    PendingMixer() = default;
    // Waits for the worker if it is still busy.
    ~PendingMixer() override;
    PendingMixer(const PendingMixer&) = delete;
    PendingMixer& operator=(const PendingMixer&) = delete;

    void Play(int voice, const AudioClip& clip, bool loop, float volume) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    void SetMasterVolume(float volume) override;
    void Release(int voice) override;
    void Pause(bool paused);
    // Opens the device here and now, when it is neither open nor opening; the clips are made
    // ready as they first play.
    void Open();
    // Once a frame, never blocking: hands over when the worker is done. True once the device is
    // playing (false for good when there is none).
    bool Poll();

private:
    struct Opened {
        std::unique_ptr<MixerAudio> mixer;
        std::string silentReason;
    };
    static Opened OpenDevice(const std::vector<std::shared_ptr<const AudioClip>>& clips);
    void HandOver();

    std::future<Opened> opening;
    std::unique_ptr<MixerAudio> mixer;
    bool settled = false;
    bool paused = false;
    // The device stays silent until the frame after the handover.
    bool outputLive = false;
    RecordingAudio recording;
    // The clip each recorded voice last played; the sources keep them alive while they exist.
    std::map<int, const AudioClip*> clips;
};
