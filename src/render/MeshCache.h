#pragma once
// The engine's meshes in the form the scene batches take them: vertices with position, normal
// and colour, flat normals made for meshes that have none, and indices checked once. Meshes are
// immutable once shared, so the mesh's address identifies its entry for as long as it lives.
#include "platform/Rendering.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class MeshCache {
public:
    struct Vertex {
        Vec3 position;
        Vec3 normal;
        Color color;
    };
    struct Geometry {
        std::vector<Vertex> vertices;
        // Empty for a mesh that cannot be drawn (no triangles, or an index out of range).
        std::vector<uint32_t> indices;
        // A closed surface that faces outward: from any side, its faces turned away from the
        // camera lie behind its near ones.
        bool closed = false;
        std::weak_ptr<const Mesh> source;
    };

    // The geometry of `mesh`, built on first sight.
    const Geometry& Get(const std::shared_ptr<const Mesh>& mesh);
    // Lets go of meshes that no longer exist.
    void DropExpired();
    size_t Size() const { return entries.size(); }

private:
    static void Build(const Mesh& mesh, Geometry& out);

    std::unordered_map<const Mesh*, Geometry> entries;
};
