#pragma once
#include "audio/TypeAudio.h"
#include "platform/Audio.h"

#include <memory>

// One configured sound: the clip that plays for a kind.
struct InputAudio {
    TypeAudio type = TypeAudio::SoundMove;
    std::shared_ptr<const AudioClip> audioClip;
};
