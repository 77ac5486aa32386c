#pragma once
// The skins' shapes, made in code: each about the ball's size (inside a box of 1.1 centred on
// the origin), closed, with outward normals; flat where the shape has faces, smooth where it is
// round. Built on first request and shared from then on.
#include "platform/Rendering.h"
#include "skins/SkinTable.h"

#include <memory>

class SkinMeshes {
public:
    static std::shared_ptr<const Mesh> Of(SkinShape shape);
};
