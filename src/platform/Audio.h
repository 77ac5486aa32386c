#pragma once
// Audio voices and the master volume, as a model that backends play.
#include "platform/AudioBackend.h"
#include "platform/AudioClip.h"
#include "platform/AudioListener.h"
#include "platform/AudioSource.h"
#include "platform/Engine.h"

// The backend installed in the running engine core; one that plays nothing until then.
AudioBackend& Audio();
void SetAudio(AudioBackend* backend);
