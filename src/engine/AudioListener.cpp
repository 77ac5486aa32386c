/*
 * Keeps the master volume in the core for reading back and passes each change on to the audio
 * backend.
 */
#include "platform/AudioListener.h"

#include "engine/EngineImpl.h"
#include "platform/Audio.h"

namespace AudioListener {
void SetVolume(float volume) {
    Core().masterVolume = volume;
    Audio().SetMasterVolume(volume);
}
float Volume() {
    return Core().masterVolume;
}
} // namespace AudioListener
