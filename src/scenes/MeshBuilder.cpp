/*
 * Appends to a mesh's matching vertex and normal arrays and its index list, choosing each
 * triangle's winding by the sign of a dot product, so callers may give corners in either
 * direction.
 */
#include "scenes/MeshBuilder.h"

#include <utility>

namespace MeshBuilder {
void AddFlatTriangle(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 normal) {
    if (glm::dot(glm::cross(b - a, c - a), normal) < 0.0f) {
        std::swap(b, c);
    }
    // Taken before the pushes, so it indexes the first new vertex.
    const auto base = uint32_t(mesh.vertices.size());
    for (const Vec3& v : {a, b, c}) {
        mesh.vertices.push_back(v);
        mesh.normals.push_back(normal);
    }
    mesh.triangles.insert(mesh.triangles.end(), {base, base + 1, base + 2});
}

void AddFlatQuad(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
    const auto base = uint32_t(mesh.vertices.size());
    for (const Vec3& v : {a, b, c, d}) {
        mesh.vertices.push_back(v);
        mesh.normals.push_back(normal);
    }
    // One test serves both halves, so the corners must be coplanar and convex. A unit square
    // counter-clockwise in XY with normal -z gives -1, hence 0,2,1 and 0,3,2.
    const bool flip = glm::dot(glm::cross(b - a, c - a), normal) < 0.0f;
    if (flip) {
        mesh.triangles.insert(mesh.triangles.end(),
                              {base, base + 2, base + 1, base, base + 3, base + 2});
    } else {
        mesh.triangles.insert(mesh.triangles.end(),
                              {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

void AddSmoothTriangle(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c) {
    // Only the sign matters, so the sum stays unnormalised.
    const Vec3 normal = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
    const Vec3& pa = mesh.vertices[a];
    if (glm::dot(glm::cross(mesh.vertices[b] - pa, mesh.vertices[c] - pa), normal) < 0.0f) {
        std::swap(b, c);
    }
    mesh.triangles.insert(mesh.triangles.end(), {a, b, c});
}

uint32_t AddVertex(Mesh& mesh, Vec3 position, Vec3 normal) {
    mesh.vertices.push_back(position);
    mesh.normals.push_back(normal);
    return uint32_t(mesh.vertices.size() - 1);
}
} // namespace MeshBuilder
