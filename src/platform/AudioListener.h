#pragma once

// The master output volume.
namespace AudioListener {
void SetVolume(float volume);
float Volume();
} // namespace AudioListener
