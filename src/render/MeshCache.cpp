#include "render/MeshCache.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {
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
    return length > 0.0f ? n / length : Vec3(0.0f, 0.0f, -1.0f);
}

Color VertexColor(const Mesh& mesh, uint32_t i) {
    return mesh.colors.size() == mesh.vertices.size() ? mesh.colors[i] : Color(1.0f);
}

// Flat normals: every triangle gets its own three vertices.
void AddFlatTriangles(const Mesh& mesh, MeshCache::Geometry& out) {
    for (size_t t = 0; t < mesh.triangles.size(); t += 3) {
        const uint32_t* tri = &mesh.triangles[t];
        const Vec3 n =
            FaceNormal(mesh.vertices[tri[0]], mesh.vertices[tri[1]], mesh.vertices[tri[2]]);
        for (int k = 0; k < 3; ++k) {
            out.vertices.push_back({mesh.vertices[tri[k]], n, VertexColor(mesh, tri[k])});
            out.indices.push_back(uint32_t(t) + uint32_t(k));
        }
    }
}

// Every edge (by position) run once each way by two triangles, a winding that encloses a
// positive volume, and every normal on its triangle's outer side. Positions are compared on a
// fine grid, so that a sphere's pole, worked out by sines that are not quite zero, is one point;
// a triangle whose corners meet there covers no pixel and bounds nothing, so it is passed over.
bool ClosedOutward(const std::vector<MeshCache::Vertex>& vertices,
                   const std::vector<uint32_t>& indices) {
    using Point = std::array<float, 3>;
    using Edge = std::pair<Point, Point>;
    auto point = [&](uint32_t i) {
        constexpr float grid = 65536.0f;
        const Vec3 p = glm::round(vertices[i].position * grid);
        return Point{p.x, p.y, p.z};
    };
    std::vector<Edge> edges;
    edges.reserve(indices.size());
    float volume = 0.0f;
    for (size_t t = 0; t < indices.size(); t += 3) {
        const uint32_t* tri = &indices[t];
        if (point(tri[0]) == point(tri[1]) || point(tri[1]) == point(tri[2]) ||
            point(tri[2]) == point(tri[0])) {
            continue;
        }
        const Vec3 a = vertices[tri[0]].position;
        const Vec3 b = vertices[tri[1]].position;
        const Vec3 c = vertices[tri[2]].position;
        const Vec3 winding = glm::cross(b - a, c - a);
        for (int k = 0; k < 3; ++k) {
            if (glm::dot(vertices[tri[k]].normal, winding) <= 0.0f) {
                return false;
            }
            edges.emplace_back(point(tri[k]), point(tri[(k + 1) % 3]));
        }
        volume += glm::dot(a, glm::cross(b, c));
    }
    std::sort(edges.begin(), edges.end());
    for (size_t i = 0; i < edges.size(); ++i) {
        const bool repeated = i + 1 < edges.size() && edges[i] == edges[i + 1];
        if (repeated || !std::binary_search(edges.begin(), edges.end(),
                                            Edge{edges[i].second, edges[i].first})) {
            return false;
        }
    }
    return volume > 0.0f;
}
} // namespace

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
    if (!IndicesValid(mesh)) {
        return;
    }
    if (mesh.normals.size() == mesh.vertices.size()) {
        for (uint32_t i = 0; i < mesh.vertices.size(); ++i) {
            out.vertices.push_back({mesh.vertices[i], mesh.normals[i], VertexColor(mesh, i)});
        }
        out.indices.assign(mesh.triangles.begin(), mesh.triangles.end());
    } else {
        AddFlatTriangles(mesh, out);
    }
    out.closed = ClosedOutward(out.vertices, out.indices);
}
