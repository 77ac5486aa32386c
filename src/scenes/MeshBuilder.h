#pragma once
// Pieces the code-made meshes are built from. Every triangle is wound so that its face normal
// points the way its normals do.
#include "platform/Rendering.h"

#include <cstdint>

namespace MeshBuilder {
// A flat triangle of three new vertices with the normal `normal`.
void AddFlatTriangle(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 normal);
// A flat quad (corners in order round its edge) as four new vertices.
void AddFlatQuad(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal);
// A triangle of existing smooth vertices, wound along their summed normals.
void AddSmoothTriangle(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c);
// A smooth vertex; returns its index.
uint32_t AddVertex(Mesh& mesh, Vec3 position, Vec3 normal);
} // namespace MeshBuilder
