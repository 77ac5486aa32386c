/*
 * Generates meshes from formulas and small corner tables. The builders in the unnamed namespace
 * return a Mesh by value, and the Meshes methods move it into a shared pointer to const kept in a
 * function-local static, so callers asking for the same shape hold the same object. The box, arrow
 * and shard hand AddFlatQuad and AddFlatTriangle one explicit normal per face, while the sphere
 * writes vertices, normals and indices itself so that neighbouring triangles share vertices. Code
 * that wants a changed shape has to copy the mesh first.
 */
#include "scenes/Meshes.h"

#include "scenes/MeshBuilder.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {
using MeshBuilder::AddFlatQuad;
using MeshBuilder::AddFlatTriangle;

Mesh BuildBox() {
    Mesh mesh;
    mesh.name = "unit_box";
    const float h = 0.5f;
    // Each face: its normal and two in-plane axes.
    const Vec3 faces[6][3] = {
        {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
        {{-1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
        {{0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
        {{0.0f, -1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
        {{0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
        {{0.0f, 0.0f, -1.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
    };
    for (const auto& f : faces) {
        // c is the face's centre and u, v are half-edges, so the four corners are c plus or minus
        // each. Opposite faces list their corners in the same rotation; only the normal f[0] tells
        // which side is out.
        const Vec3 c = f[0] * h;
        const Vec3 u = f[1] * h;
        const Vec3 v = f[2] * h;
        AddFlatQuad(mesh, c - u - v, c + u - v, c + u + v, c - u + v, f[0]);
    }
    return mesh;
}

// Both counts must be positive, since they are divisors. The grid has rings + 1 rows of segments +
// 1 vertices, with the seam column and the poles repeated: 2 rings and 4 segments give 15 vertices
// and 16 triangles, some of them collapsed at the poles.
Mesh BuildSphere(int rings, int segments) {
    Mesh mesh;
    mesh.name = "sphere";
    const float pi = std::numbers::pi_v<float>;
    for (int r = 0; r <= rings; ++r) {
        const float theta = pi * float(r) / float(rings);
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2.0f * pi * float(s) / float(segments);
            const Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta),
                         std::sin(theta) * std::sin(phi)};
            mesh.vertices.push_back(n * 0.5f);
            mesh.normals.push_back(n);
        }
    }
    const auto row = uint32_t(segments + 1);
    for (uint32_t r = 0; r < uint32_t(rings); ++r) {
        for (uint32_t s = 0; s < uint32_t(segments); ++s) {
            const uint32_t a = r * row + s;
            const uint32_t b = a + row;
            // Outward: (b - a) x (c - a) along the surface normal.
            mesh.triangles.insert(mesh.triangles.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    }
    return mesh;
}

Mesh BuildArrow() {
    Mesh mesh;
    mesh.name = "arrow_mark";
    const float top = 0.04f;
    const float bottom = -0.04f;
    // Outline in the XZ plane, round the edge: tip at -X, head, shaft toward +X.
    const Vec2 outline[] = {{-0.6f, 0.0f}, {0.0f, 0.5f},  {0.0f, 0.2f}, {0.6f, 0.2f},
                            {0.6f, -0.2f}, {0.0f, -0.2f}, {0.0f, -0.5f}};
    auto at = [](Vec2 p, float y) { return Vec3(p.x, y, p.y); };
    const Vec3 up{0.0f, 1.0f, 0.0f};
    const Vec3 down{0.0f, -1.0f, 0.0f};
    // Each cap is the head triangle (corners 0, 1, 6) plus the shaft rectangle (corners 2 to 5),
    // because the whole outline is not convex.
    for (float y : {top, bottom}) {
        const Vec3 n = y > 0.0f ? up : down;
        AddFlatTriangle(mesh, at(outline[0], y), at(outline[1], y), at(outline[6], y), n);
        AddFlatQuad(mesh, at(outline[2], y), at(outline[3], y), at(outline[4], y),
                    at(outline[5], y), n);
    }
    const size_t count = std::size(outline);
    for (size_t i = 0; i < count; ++i) {
        const Vec2 a = outline[i];
        const Vec2 b = outline[(i + 1) % count];
        const Vec2 edge = glm::normalize(b - a);
        // The outline runs clockwise seen from above, so the outward side is to the left.
        const Vec3 n{-edge.y, 0.0f, edge.x};
        AddFlatQuad(mesh, at(a, bottom), at(b, bottom), at(b, top), at(a, top), n);
    }
    return mesh;
}

Mesh BuildShard() {
    Mesh mesh;
    mesh.name = "shatter_piece";
    // A triangular prism: a pane fragment with one slanted edge.
    const Vec2 tri[] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.2f, 0.5f}};
    const float h = 0.5f;
    auto at = [](Vec2 p, float z) { return Vec3(p.x, p.y, z); };
    AddFlatTriangle(mesh, at(tri[0], -h), at(tri[1], -h), at(tri[2], -h), {0.0f, 0.0f, -1.0f});
    AddFlatTriangle(mesh, at(tri[0], h), at(tri[1], h), at(tri[2], h), {0.0f, 0.0f, 1.0f});
    const Vec2 centre = (tri[0] + tri[1] + tri[2]) / 3.0f;
    for (size_t i = 0; i < 3; ++i) {
        const Vec2 a = tri[i];
        const Vec2 b = tri[(i + 1) % 3];
        Vec2 side = glm::normalize(Vec2(b.y - a.y, a.x - b.x));
        // Turns the normal away from the centre whichever way round the corners are listed. For
        // the first edge side is (0, -1) and the midpoint lies (-0.07, -0.33) from the centre, so
        // the dot product is 0.33 and side is kept.
        if (glm::dot(side, (a + b) * 0.5f - centre) < 0.0f) {
            side = -side;
        }
        AddFlatQuad(mesh, at(a, -h), at(b, -h), at(b, h), at(a, h), {side.x, side.y, 0.0f});
    }
    return mesh;
}
} // namespace

std::shared_ptr<const Mesh> Meshes::UnitBox() {
    static const auto mesh = std::make_shared<const Mesh>(BuildBox());
    return mesh;
}

std::shared_ptr<const Mesh> Meshes::Sphere(int rings, int segments) {
    struct Entry {
        int rings;
        int segments;
        std::shared_ptr<const Mesh> mesh;
    };
    static std::vector<Entry> made;
    for (const Entry& e : made) {
        if (e.rings == rings && e.segments == segments) {
            return e.mesh;
        }
    }
    // The pointer is returned by value, so a caller's mesh is unaffected when the vector later
    // grows and moves its entries.
    made.push_back({rings, segments, std::make_shared<const Mesh>(BuildSphere(rings, segments))});
    return made.back().mesh;
}

std::shared_ptr<const Mesh> Meshes::ArrowMark() {
    static const auto mesh = std::make_shared<const Mesh>(BuildArrow());
    return mesh;
}

std::shared_ptr<const Mesh> Meshes::ShatterPiece() {
    static const auto mesh = std::make_shared<const Mesh>(BuildShard());
    return mesh;
}
