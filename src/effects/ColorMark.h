#pragma once
// Colour-blind play: gives a material the mark of the colour set it shows ("_Mark": 1 stripes
// for set 1, 2 dots for set 2), judged every frame by which set's colour `property` is nearer,
// so a pane repainted from the pool or a ball fading between its colours carries the right one.
#include "platform/Engine.h"
#include "platform/Math.h"

#include <memory>
#include <string>

class Material;

class ColorMark : public Behaviour {
public:
    const char* ClassName() const override { return "ColorMark"; }
    void OnFrame() override;

    // "_TopColor" for a glass pane, "_Color" for the ball.
    std::string property = "_Color";
    Color set1{1.0f};
    Color set2{0.0f};
    // The material to mark; when empty, the renderer's own copy (a pane paints its own).
    std::shared_ptr<Material> mat;
};
