#pragma once
// The backdrop: a unit quad split into 2 columns by 3 bands whose twelve corners carry the
// colour fields, so the gradient is set entirely from the scene. Built once on the first frame
// and drawn first, without depth.
#include "platform/Engine.h"
#include "platform/Rendering.h"

#include <memory>

class QuadCenterColor : public Behaviour {
public:
    const char* ClassName() const override { return "QuadCenterColor"; }
    void OnFirstFrame() override;

    // Must show vertex colours.
    std::shared_ptr<Material> bgMat = std::make_shared<Material>(Shaders::Vertex);
    // Vertex k gets colour k.
    Color color0{1.0f};
    Color color1{1.0f};
    Color color2{1.0f};
    Color color3{1.0f};
    Color color4{1.0f};
    Color color5{1.0f};
    Color color6{1.0f};
    Color color7{1.0f};
    Color color8{1.0f};
    Color color9{1.0f};
    Color color10{1.0f};
    Color color11{1.0f};
    // The inner column boundary sits at x = edge / 2 (0: the centre line).
    float edge = 0.0f;
    // Half the height of the middle band.
    float f = 0.2f;

private:
    std::shared_ptr<Mesh> BuildMesh() const;
};
