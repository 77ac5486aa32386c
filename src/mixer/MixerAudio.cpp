/*
 * Turns voice calls into SDL_mixer channel calls. Play finds the voice's channel through
 * ChannelFor and the clip's device-format samples through ChunkFor, which converts a clip on first
 * use and keeps the result. Released channels go back to a free list for later voices. The master
 * volume is remembered apart from what the device is given, so that holding the output silent does
 * not lose it.
 */
#include "mixer/MixerAudio.h"

#include "platform/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// Clamped, then scaled to SDL_mixer's 0 to 128: 0.5 gives 64, and 1.7 gives 128.
int MixerVolume(float volume) {
    return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * float(MIX_MAX_VOLUME)));
}

std::string SilentLine() {
    return std::string("audio: no device (") + SDL_GetError() + "), playing silent";
}
} // namespace

std::unique_ptr<MixerAudio> MixerAudio::Open(std::string* silentReason) {
    auto fail = [silentReason] {
        if (silentReason != nullptr) {
            *silentReason = SilentLine();
        } else {
            Log::Write(SilentLine());
        }
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        fail();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        // Reported before the subsystem is shut down, while SDL's error text is still that of the
        // failed open.
        fail();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // The device may have opened with another format than the one asked for; clips are converted
    // to what it really runs at.
    Mix_QuerySpec(&frequency, &format, &channels);
    return std::unique_ptr<MixerAudio>(new MixerAudio(frequency, format, channels));
}

MixerAudio::MixerAudio(int frequency, std::uint16_t format, int channels)
    : deviceFrequency(frequency), deviceFormat(format), deviceChannels(channels),
      channelCount(Mix_AllocateChannels(-1)) {}

MixerAudio::~MixerAudio() {
    // Playback ends before the chunks are freed. The sample bytes themselves go last, with the
    // map, after the device is closed.
    Mix_HaltChannel(-1);
    for (auto& [key, converted] : chunks) {
        Mix_FreeChunk(converted.chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::Play(int voice, const AudioClip& clip, bool loop, float volume) {
    const int channel = ChannelFor(voice);
    // Halted before the clip is looked up, so a clip that cannot be converted leaves the voice
    // silent instead of playing its former sound.
    Mix_HaltChannel(channel);
    Mix_Chunk* chunk = ChunkFor(clip);
    if (chunk == nullptr) {
        return;
    }
    Mix_Volume(channel, MixerVolume(volume));
    Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
}

void MixerAudio::Prepare(const AudioClip& clip) {
    ChunkFor(clip);
}

void MixerAudio::Stop(int voice) {
    Mix_HaltChannel(ChannelFor(voice));
}

void MixerAudio::SetVolume(int voice, float volume) {
    Mix_Volume(ChannelFor(voice), MixerVolume(volume));
}

void MixerAudio::SetMasterVolume(float volume) {
    masterVolume = volume;
    if (!outputHeld) {
        Mix_MasterVolume(MixerVolume(volume));
    }
}

void MixerAudio::Release(int voice) {
    const auto found = voiceChannels.find(voice);
    if (found == voiceChannels.end()) {
        return;
    }
    Mix_HaltChannel(found->second);
    freeChannels.push_back(found->second);
    voiceChannels.erase(found);
}

void MixerAudio::Pause(bool paused) {
    if (paused) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

void MixerAudio::HoldOutput(bool held) {
    outputHeld = held;
    Mix_MasterVolume(held ? 0 : MixerVolume(masterVolume));
}

// Finds the voice's channel or assigns one, preferring a released channel to a new number. With 8
// channels allocated and all taken, the next voice gets channel 8 and the mixer grows to 9.
int MixerAudio::ChannelFor(int voice) {
    const auto found = voiceChannels.find(voice);
    if (found != voiceChannels.end()) {
        return found->second;
    }
    int channel = nextChannel;
    if (freeChannels.empty()) {
        ++nextChannel;
    } else {
        channel = freeChannels.back();
        freeChannels.pop_back();
    }
    if (channel >= channelCount) {
        channelCount = Mix_AllocateChannels(channel + 1);
    }
    // A reused channel still has the volume of its former voice.
    Mix_Volume(channel, MIX_MAX_VOLUME);
    voiceChannels.emplace(voice, channel);
    return channel;
}

Mix_Chunk* MixerAudio::ChunkFor(const AudioClip& clip) {
    const auto found = chunks.find(&clip);
    if (found != chunks.end()) {
        const Converted& known = found->second;
        if (known.name == clip.name && known.sampleRate == clip.sampleRate &&
            known.sampleCount == clip.SampleCount()) {
            return known.chunk;
        }
        // A new clip at a freed clip's address.
        Forget(&clip);
    }
    Converted converted;
    if (!Convert(clip, converted)) {
        return nullptr;
    }
    // Moving the entry into the map keeps the vector's buffer where it is, so the chunk's pointer
    // into it stays good. Failed conversions are not kept and are tried again on the next call.
    return chunks.emplace(&clip, std::move(converted)).first->second.chunk;
}

bool MixerAudio::Convert(const AudioClip& clip, Converted& out) const {
    const std::vector<float>& source = clip.Samples();
    if (source.empty()) {
        return false;
    }
    SDL_AudioCVT cvt{};
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip.sampleRate, deviceFormat, deviceChannels,
                          deviceFrequency) < 0) {
        Log::Write("audio: cannot convert clip '" + clip.name + "' (" + SDL_GetError() + ")");
        return false;
    }
    // Clamped straight into the buffer SDL converts in place, which is larger than the result.
    const int length = int(source.size() * sizeof(float));
    out.bytes.resize(std::size_t(length) * std::size_t(cvt.len_mult));
    for (std::size_t i = 0; i < source.size(); ++i) {
        const float sample = std::clamp(source[i], -1.0f, 1.0f);
        std::memcpy(out.bytes.data() + i * sizeof(float), &sample, sizeof(float));
    }
    cvt.buf = out.bytes.data();
    cvt.len = length;
    if (SDL_ConvertAudio(&cvt) != 0) {
        Log::Write("audio: cannot convert clip '" + clip.name + "' (" + SDL_GetError() + ")");
        return false;
    }
    // Only the converted samples are kept, for as long as the clip may play.
    out.bytes.resize(std::size_t(cvt.len_cvt));
    out.bytes.shrink_to_fit();
    // The chunk points at these bytes without copying them, so the vector must have its final size
    // and place by now; shrinking it later could move them.
    out.chunk = Mix_QuickLoad_RAW(out.bytes.data(), Uint32(out.bytes.size()));
    // ChunkFor compares these three to tell the same clip from another one at its address.
    out.name = clip.name;
    out.sampleRate = clip.sampleRate;
    out.sampleCount = source.size();
    return out.chunk != nullptr;
}

// Expects a key that is in the map. Channels on the chunk are halted first, since erasing the
// entry frees the samples they read.
void MixerAudio::Forget(const AudioClip* key) {
    const auto found = chunks.find(key);
    for (int channel = 0; channel < channelCount; ++channel) {
        if (Mix_GetChunk(channel) == found->second.chunk) {
            Mix_HaltChannel(channel);
        }
    }
    Mix_FreeChunk(found->second.chunk);
    chunks.erase(found);
}
