/*
 * Paints a pane's material with one of two colour sets; OnCreate must have fetched the material
 * first.
 */
#include "world/BlockUnit.h"

#include "platform/Rendering.h"

void BlockUnit::OnCreate() {
    mat = &Owner().Get<MeshRenderer>()->GetMaterial();
}

void BlockUnit::SetColor(bool isType1) {
    // Top, front, left: the same order as places, which later paintings index in step.
    const std::array<Color, 3> colors =
        isType1 ? std::array{top1, front1, left1} : std::array{top2, front2, left2};
    if (!painted) {
        places = {mat->SetColor("_TopColor", colors[0]), mat->SetColor("_FrontColor", colors[1]),
                  mat->SetColor("_LeftColor", colors[2])};
        painted = true;
        return;
    }
    for (size_t i = 0; i < places.size(); ++i) {
        mat->SetColor(places[i], colors[i]);
    }
}
