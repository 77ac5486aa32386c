#pragma once
#include "platform/Engine.h"

#include <vector>

// A widget's default animation, played on request: scale and opacity keyframes over time.
struct AnimationKey {
    float time = 0.0f;
    Vec3 scale{1.0f};
    float alpha = 1.0f;
};
class UiAnimation final : public Component {
public:
    std::vector<AnimationKey> keys;
    bool unscaledTime = false;
    void Play();
    bool Playing() const { return playing; }
    // Advances by one step; called by the engine every frame.
    void Advance(float step);

private:
    bool playing = false;
    float time = 0.0f;
};
