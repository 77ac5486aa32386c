#pragma once
// Meshes made in code. Each is built on its first request and shared from then on.
#include "platform/Rendering.h"

#include <memory>

class Meshes {
public:
    // A box of size 1 centred on its origin: 24 vertices, one normal per face.
    static std::shared_ptr<const Mesh> UnitBox();
    // A sphere of radius 0.5 centred on its origin, smooth normals.
    static std::shared_ptr<const Mesh> Sphere(int rings, int segments);
    // A thin arrow lying in the XZ plane, pointing toward -X, top face up; about 1.2 long.
    static std::shared_ptr<const Mesh> ArrowMark();
    // A wedge-shaped glass shard inside the unit cube, for shatter pieces.
    static std::shared_ptr<const Mesh> ShatterPiece();
};
