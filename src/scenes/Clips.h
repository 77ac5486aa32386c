#pragma once
// The game's sounds, synthesised in code (44.1 kHz mono). Each clip object is made on its first
// request and shared from then on, so every voice plays the same clip object; its samples are
// synthesised only when something first needs them (a device that plays them).
#include "platform/Audio.h"

#include <memory>
#include <vector>

class Clips {
public:
    // A struck glass pane: a bright inharmonic chime, about 0.6 s.
    static std::shared_ptr<const AudioClip> Score();
    // A soft UI tick, about 40 ms.
    static std::shared_ptr<const AudioClip> Click();
    // Glass shattering under the ball, about 0.7 s.
    static std::shared_ptr<const AudioClip> Crash();
    // The arrow swinging round, about 0.18 s.
    static std::shared_ptr<const AudioClip> Swoosh();
    // A calm 12 s pad; its last sample runs on into its first, so it loops without a seam.
    static std::shared_ptr<const AudioClip> Background();
    // Every clip above, for making their samples ahead of use.
    static std::vector<std::shared_ptr<const AudioClip>> All();
};
