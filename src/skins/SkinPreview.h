#pragma once
#include "platform/Engine.h"
#include "platform/Ui.h"

#include <cstdint>

// One shop card: turns its shape slowly and shows the state of its skin as the store has it
// now: selected, owned, its price, or the reward video that unlocks it.
class SkinPreview : public Behaviour {
public:
    const char* ClassName() const override { return "SkinPreview"; }
    void OnFrame() override;

    // The skin index of the card's row.
    int32_t index = 0;
    MeshImage* preview = nullptr;
    Image* card = nullptr;
    Text* state = nullptr;
    // Shown beside a price, which then moves right to make room for it.
    SceneObject* coinIcon = nullptr;
    float priceShift = 0.0f;
    // The reward-video offer; hidden once owned. May be null.
    SceneObject* videoOffer = nullptr;
    // Degrees per second of unscaled time.
    float turnSpeed = 40.0f;
    Color plainCard{1.0f};
    Color selectedCard{1.0f};
};
