/*
 * Builds draw-ready vertex and index lists from engine meshes, once per mesh, and looks them up by
 * the mesh's address. Get serves a stored entry or has Build fill a new one; the weak reference
 * kept in each entry tells a live mesh from another at a reused address.
 */
#include "desktop/MeshCache.h"

#include <algorithm>

namespace {
// Build indexes the vertices unchecked on the strength of this test. With 4 vertices, the triangle
// 0, 1, 4 fails because 4 is not below 4.
bool IndicesValid(const Mesh& mesh) {
    const size_t count = mesh.vertices.size();
    return !mesh.triangles.empty() && mesh.triangles.size() % 3 == 0 &&
           std::all_of(mesh.triangles.begin(), mesh.triangles.end(),
                       [count](uint32_t i) { return i < count; });
}

// Outward normal of a triangle wound clockwise seen from outside, in the left-handed world.
Vec3 FaceNormal(Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 n = glm::cross(b - a, c - a);
    const float length = glm::length(n);
    // A triangle without area has a zero cross product, and dividing by its length would give NaN.
    return length > 0.0f ? n / length : Vec3(0.0f, 0.0f, -1.0f);
}
} // namespace

// `mesh` must not be null, as a miss dereferences it. The reference survives later insertions, but
// not the erasing of its entry.
const MeshCache::Geometry& MeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
    auto found = entries.find(mesh.get());
    if (found != entries.end()) {
        if (!found->second.source.expired()) {
            return found->second;
        }
        // A new mesh at the address of one that is gone.
        entries.erase(found);
    }
    Geometry& geometry = entries[mesh.get()];
    geometry.source = mesh;
    Build(*mesh, geometry);
    return geometry;
}

void MeshCache::DropExpired() {
    std::erase_if(entries, [](const auto& entry) { return entry.second.source.expired(); });
}

void MeshCache::Build(const Mesh& mesh, Geometry& out) {
    // A rejected mesh still keeps its empty entry, so it is not examined again while it lives.
    if (!IndicesValid(mesh)) {
        return;
    }
    const bool hasNormals = mesh.normals.size() == mesh.vertices.size();
    const bool hasColors = mesh.colors.size() == mesh.vertices.size();
    auto colorOf = [&](uint32_t i) { return hasColors ? mesh.colors[i] : Color(1.0f); };
    if (hasNormals) {
        for (uint32_t i = 0; i < mesh.vertices.size(); ++i) {
            out.vertices.push_back({mesh.vertices[i], mesh.normals[i], colorOf(i)});
        }
        out.indices.assign(mesh.triangles.begin(), mesh.triangles.end());
        return;
    }
    // Flat normals: every triangle gets its own three vertices.
    for (size_t t = 0; t < mesh.triangles.size(); t += 3) {
        const uint32_t* tri = &mesh.triangles[t];
        const Vec3 n =
            FaceNormal(mesh.vertices[tri[0]], mesh.vertices[tri[1]], mesh.vertices[tri[2]]);
        for (int k = 0; k < 3; ++k) {
            out.vertices.push_back({mesh.vertices[tri[k]], n, colorOf(tri[k])});
            // Vertices are appended in step with t, so the triangle at t = 3 owns vertices 3, 4
            // and 5.
            out.indices.push_back(uint32_t(t) + uint32_t(k));
        }
    }
}
