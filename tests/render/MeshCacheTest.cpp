/*
 * Checks when the mesh cache marks a mesh as closed. Each case builds a mesh, often a box or
 * sphere with one thing spoiled, and hands it to a new cache, so no case can be answered from an
 * earlier one. Holes, inward winding, a single wrong normal and a flat shape must each clear the
 * flag.
 */
#include "render/MeshCache.h"
#include "scenes/Meshes.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {
Mesh Box() {
    return *Meshes::UnitBox();
}

// Swapping two corners reverses a triangle's winding, and the normals are negated to match. The
// surface is still watertight and consistent with itself, so only its facing inward can refuse it.
Mesh InsideOut() {
    Mesh m = Box();
    for (size_t t = 0; t < m.triangles.size(); t += 3) {
        std::swap(m.triangles[t + 1], m.triangles[t + 2]);
    }
    for (Vec3& n : m.normals) {
        n = -n;
    }
    return m;
}
} // namespace

// Only a surface with no hole that faces outward may have its far faces left out.
TEST(MeshCacheTest, ClosedOnlyForAWatertightOutwardSurface) {
    struct Case {
        const char* name;
        std::function<Mesh()> make;
        bool closed;
    };
    const Case cases[] = {
        {"box", Box, true},
        {"box, normals made from the winding",
         [] {
             Mesh m = Box();
             m.normals.clear();
             return m;
         },
         true},
        {"box turned inside out", InsideOut, false},
        {"box with one normal pointing in",
         [] {
             Mesh m = Box();
             m.normals[0] = -m.normals[0];
             return m;
         },
         false},
        {"box missing one face",
         [] {
             Mesh m = Box();
             m.triangles.resize(m.triangles.size() - 6);
             return m;
         },
         false},
        // Its poles' rows meet in one point (within rounding), in triangles of no area.
        {"sphere", [] { return *Meshes::Sphere(16, 24); }, true},
        {"sphere missing one face",
         [] {
             Mesh m = *Meshes::Sphere(16, 24);
             m.triangles.erase(m.triangles.begin() + 300, m.triangles.begin() + 303);
             return m;
         },
         false},
        {"one triangle",
         [] {
             Mesh m;
             m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
             m.triangles = {0, 1, 2};
             return m;
         },
         false},
        {"one triangle twice, back to back",
         [] {
             Mesh m;
             m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
             m.triangles = {0, 1, 2, 0, 2, 1};
             return m;
         },
         false},
    };
    // The box loses its last six indices, the two triangles of one face, and the sphere the three
    // at 300 to 302, exactly its hundred-and-first triangle. The doubled triangle has each edge
    // once in both directions, so matching edges alone would take it for closed.
    for (const Case& c : cases) {
        MeshCache cache;
        const auto mesh = std::make_shared<const Mesh>(c.make());
        EXPECT_EQ(cache.Get(mesh).closed, c.closed) << c.name;
    }
}
