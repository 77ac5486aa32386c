#pragma once

#include "platform/Engine.h"

// Animation presets of the screens' widgets.
namespace kit {
// A quick pop: grows past full size, settles, then fades out.
void PopAnimation(SceneObject& o);
// The tap prompt's breathing, its routine hosted on the persistent `host`.
void Pulse(SceneObject& prompt, Behaviour& host);
// A short tilt to each side every few seconds; restarts each time the widget is shown.
void Wiggle(SceneObject& o, float preDelay, float delay, float angle);
// Grows in from `fromScale` and fades in, once, the first time the widget shows.
void PopIn(SceneObject& o, float fromScale);
// A slow, slight swell and back for as long as the widget shows.
void Breathe(SceneObject& o);
// A short message: pops up from nothing, holds for a second, shrinks away; hidden until played.
void Toast(SceneObject& o);
// A soft flash of the screen edges at full size.
void FlashAnimation(SceneObject& o);
// A banner's entrance: pops past full size, settles, and stays.
void BannerAnimation(SceneObject& o);
// A short note: pops up, holds long enough to be read, and fades.
void NoteAnimation(SceneObject& o);
} // namespace kit
