/*
 * Generates one closed mesh per skin shape and caches it. SkinMeshes::Of looks in a static map and
 * on a miss calls Build, which picks the builder. The cube is a scaled copy of the shared unit
 * box; sphere, spike and bucky all start from Icosahedron; capsule and cylinder are profiles
 * turned by Lathe; the torus lays out its own grid. Smooth shapes add vertices first and then join
 * them by index, so the order of AddVertex calls matters, while faceted ones pass AddFlatTriangle
 * a normal for each face.
 */
#include "scenes/SkinMeshes.h"

#include "scenes/MeshBuilder.h"
#include "scenes/Meshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

namespace {
using namespace MeshBuilder;
constexpr float pi = std::numbers::pi_v<float>;

// Bare geometry on the unit sphere, before any Mesh is made; faces hold indices into vertices, so
// vertices may be appended but not reordered.
struct Solid {
    std::vector<Vec3> vertices;
    std::vector<std::array<uint32_t, 3>> faces;
};

// Unit icosahedron, faces wound outward.
Solid Icosahedron() {
    const float p = std::numbers::phi_v<float>;
    Solid s;
    // The two loops give (0, a, b) and its cyclic shifts for every sign choice: 4 x 3 = 12
    // corners, each scaled to length 1.
    for (float a : {-1.0f, 1.0f}) {
        for (float b : {-p, p}) {
            s.vertices.push_back(glm::normalize(Vec3(0.0f, a, b)));
            s.vertices.push_back(glm::normalize(Vec3(a, b, 0.0f)));
            s.vertices.push_back(glm::normalize(Vec3(b, 0.0f, a)));
        }
    }
    // Neighbours are the nearest vertices; every triple of mutual neighbours is a face.
    const float edge =
        glm::distance(glm::normalize(Vec3(0.0f, 1.0f, p)), glm::normalize(Vec3(0.0f, -1.0f, p)));
    // On the unit sphere neighbours are about 1.051 apart and the next nearest vertices about
    // 1.701, so the tolerance only has to absorb rounding.
    auto near = [&](uint32_t i, uint32_t j) {
        return std::abs(glm::distance(s.vertices[i], s.vertices[j]) - edge) < 1e-3f;
    };
    const auto n = uint32_t(s.vertices.size());
    for (uint32_t i = 0; i < n; ++i) {
        for (uint32_t j = i + 1; j < n; ++j) {
            for (uint32_t k = j + 1; k < n; ++k) {
                if (!near(i, j) || !near(j, k) || !near(i, k)) {
                    continue;
                }
                const Vec3 &a = s.vertices[i], &b = s.vertices[j], &c = s.vertices[k];
                // a + b + c points from the origin out through the face. If the cross product of
                // the edges disagrees with it, two corners are swapped so that the face winds
                // outward.
                if (glm::dot(glm::cross(b - a, c - a), a + b + c) > 0.0f) {
                    s.faces.push_back({i, j, k});
                } else {
                    s.faces.push_back({i, k, j});
                }
            }
        }
    }
    return s;
}

// Each subdivision splits every face in four and puts the new points on the unit sphere; the
// first vertices stay those of the icosahedron.
Solid Geodesic(int subdivisions) {
    Solid s = Icosahedron();
    for (int level = 0; level < subdivisions; ++level) {
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> midpoints;
        auto mid = [&](uint32_t a, uint32_t b) {
            // Ordering the pair makes both faces that share an edge find the same midpoint, which
            // keeps the surface free of duplicate vertices. minmax returns references to the
            // lambda's own a and b, which live until it returns; the map stores copies.
            const auto key = std::minmax(a, b);
            auto it = midpoints.find(key);
            if (it != midpoints.end()) {
                return it->second;
            }
            s.vertices.push_back(glm::normalize(s.vertices[a] + s.vertices[b]));
            const auto index = uint32_t(s.vertices.size() - 1);
            midpoints.emplace(key, index);
            return index;
        };
        std::vector<std::array<uint32_t, 3>> faces;
        for (const auto& f : s.faces) {
            const uint32_t ab = mid(f[0], f[1]);
            const uint32_t bc = mid(f[1], f[2]);
            const uint32_t ca = mid(f[2], f[0]);
            // Each child lists its corners in the parent's rotation, so the outward winding
            // carries over. Faces go 20, 80, 320, 1280 over three levels, and vertices 12, 42,
            // 162, 642.
            faces.push_back({f[0], ab, ca});
            faces.push_back({f[1], bc, ab});
            faces.push_back({f[2], ca, bc});
            faces.push_back({ab, bc, ca});
        }
        s.faces = std::move(faces);
    }
    return s;
}

Mesh BuildCube() {
    // Copies the shared const mesh before changing it. The scale is uniform, so the normals stay
    // right; the cube then spans -0.4 to 0.4.
    Mesh mesh = *Meshes::UnitBox();
    mesh.name = "skin_cube";
    for (Vec3& v : mesh.vertices) {
        v *= 0.8f;
    }
    return mesh;
}

Mesh BuildGeodesicSphere() {
    Mesh mesh;
    mesh.name = "skin_sphere";
    const Solid s = Geodesic(3);
    // Vertices go into the empty mesh in the solid's order, so its face indices can be used
    // unchanged below. On a unit sphere a position is also its normal.
    for (const Vec3& v : s.vertices) {
        AddVertex(mesh, v * 0.5f, v);
    }
    for (const auto& f : s.faces) {
        AddSmoothTriangle(mesh, f[0], f[1], f[2]);
    }
    return mesh;
}

// Twelve cones (at the icosahedron's vertices) rising out of a small core; every facet flat.
Mesh BuildSpike() {
    Mesh mesh;
    mesh.name = "skin_spike";
    constexpr float core = 0.3f;
    constexpr float tip = 0.52f;
    // Angular radius of a cone's foot.
    constexpr float foot = 0.36f;
    Solid s = Geodesic(3);
    std::vector<Vec3> points;
    for (const Vec3& d : s.vertices) {
        // Finds the angle to the closest of the first 12 vertices, the cone axes, and lowers the
        // radius linearly with it: 0.52 on the axis, 0.41 at 0.18 radians, 0.3 from 0.36 on. Axes
        // are about 1.107 radians apart, so the feet do not meet. The clamp keeps a dot product
        // rounded past 1 from making acos return NaN.
        float nearest = pi;
        for (size_t k = 0; k < 12; ++k) {
            nearest =
                std::min(nearest, std::acos(std::clamp(glm::dot(d, s.vertices[k]), -1.0f, 1.0f)));
        }
        points.push_back(d * (core + (tip - core) * std::max(0.0f, 1.0f - nearest / foot)));
    }
    for (const auto& f : s.faces) {
        const Vec3 &a = points[f[0]], &b = points[f[1]], &c = points[f[2]];
        AddFlatTriangle(mesh, a, b, c, glm::normalize(glm::cross(b - a, c - a)));
    }
    return mesh;
}

// A surface of revolution about y from a profile running from the top pole to the bottom pole.
// A profile point that starts a new band of normals at the same place (a sharp rim) is joined
// to nothing above it.
struct ProfilePoint {
    float radius;
    float y;
    // x is the part pointing away from the axis and y the part along it. At a pole x must be 0, or
    // the single vertex's normal would lean to one side.
    Vec2 normal;
    bool joinAbove;
};
Mesh Lathe(const char* name, const std::vector<ProfilePoint>& profile, int segments) {
    Mesh mesh;
    mesh.name = name;
    std::vector<uint32_t> firstOf;
    for (const ProfilePoint& p : profile) {
        firstOf.push_back(uint32_t(mesh.vertices.size()));
        // A zero radius makes one pole vertex instead of a whole ring, so ring sizes differ and
        // firstOf records where each one starts.
        const int count = p.radius > 0.0f ? segments : 1;
        for (int s = 0; s < count; ++s) {
            const float phi = 2.0f * pi * float(s) / float(segments);
            const Vec3 around{std::cos(phi), 0.0f, std::sin(phi)};
            AddVertex(mesh, around * p.radius + Vec3(0.0f, p.y, 0.0f),
                      glm::normalize(around * p.normal.x + Vec3(0.0f, p.normal.y, 0.0f)));
        }
    }
    const auto segs = uint32_t(segments);
    // Starts at 1 because the first point has nothing above it; its joinAbove is never read.
    for (size_t i = 1; i < profile.size(); ++i) {
        if (!profile[i].joinAbove) {
            continue;
        }
        const uint32_t up = firstOf[i - 1];
        const uint32_t down = firstOf[i];
        const bool upPole = profile[i - 1].radius <= 0.0f;
        const bool downPole = profile[i].radius <= 0.0f;
        for (uint32_t s = 0; s < segs; ++s) {
            // The last segment wraps to the ring's first vertex, so no seam column is needed.
            const uint32_t t = (s + 1) % segs;
            // A pole is joined by a fan, one triangle per segment, and two rings by two. Two poles
            // must not be joined directly: the fan would index a full ring where there is a single
            // vertex.
            if (upPole) {
                AddSmoothTriangle(mesh, up, down + s, down + t);
            } else if (downPole) {
                AddSmoothTriangle(mesh, up + s, up + t, down);
            } else {
                AddSmoothTriangle(mesh, up + s, up + t, down + t);
                AddSmoothTriangle(mesh, up + s, down + t, down + s);
            }
        }
    }
    return mesh;
}

// Half-spheres of radius 0.28 on a straight middle, 1.0 tall in all.
Mesh BuildCapsule() {
    constexpr float radius = 0.28f;
    constexpr float half = 0.5f - radius;
    constexpr int cap = 8;
    std::vector<ProfilePoint> profile;
    // Walks from the top pole to the equator, theta 0 to 90 degrees, so y falls from 0.5 to 0.22.
    // Only the very first point is left unjoined.
    for (int r = 0; r <= cap; ++r) {
        const float theta = 0.5f * pi * float(r) / float(cap);
        const Vec2 n{std::sin(theta), std::cos(theta)};
        profile.push_back({radius * n.x, half + radius * n.y, n, r > 0});
    }
    // Counts down so that the profile keeps descending. Its first point has the radius and
    // sideways normal of the last one above but sits at y = -0.22, and joining the two makes the
    // straight wall.
    for (int r = cap; r >= 0; --r) {
        const float theta = 0.5f * pi * float(r) / float(cap);
        const Vec2 n{std::sin(theta), -std::cos(theta)};
        profile.push_back({radius * n.x, -half + radius * n.y, n, true});
    }
    return Lathe("skin_capsule", profile, 28);
}

// Flat caps on a round side.
Mesh BuildCylinder() {
    constexpr float radius = 0.42f;
    constexpr float half = 0.4f;
    const Vec2 up{0.0f, 1.0f};
    const Vec2 out{1.0f, 0.0f};
    // Each rim appears twice, once with the cap's normal and once with the side's. The second copy
    // is not joined to the first, so shading breaks sharply there instead of blending.
    return Lathe("skin_cylinder",
                 {{0.0f, half, up, false},
                  {radius, half, up, true},
                  {radius, half, out, false},
                  {radius, -half, out, true},
                  {radius, -half, -up, false},
                  {0.0f, -half, -up, true}},
                 32);
}

Mesh BuildTorus() {
    constexpr float major = 0.33f;
    constexpr float minor = 0.16f;
    constexpr int around = 36;
    constexpr int tube = 18;
    Mesh mesh;
    mesh.name = "skin_torus";
    for (int u = 0; u < around; ++u) {
        const float a = 2.0f * pi * float(u) / float(around);
        const Vec3 out{std::cos(a), 0.0f, std::sin(a)};
        for (int v = 0; v < tube; ++v) {
            const float b = 2.0f * pi * float(v) / float(tube);
            const Vec3 n = out * std::cos(b) + Vec3(0.0f, std::sin(b), 0.0f);
            AddVertex(mesh, out * major + n * minor, n);
        }
    }
    // Wraps both indices, so u + 1 and v + 1 close the ring and the tube without repeated
    // vertices: at(36, 0) is at(0, 0).
    auto at = [](int u, int v) { return uint32_t((u % around) * tube + (v % tube)); };
    for (int u = 0; u < around; ++u) {
        for (int v = 0; v < tube; ++v) {
            AddSmoothTriangle(mesh, at(u, v), at(u + 1, v), at(u + 1, v + 1));
            AddSmoothTriangle(mesh, at(u, v), at(u + 1, v + 1), at(u, v + 1));
        }
    }
    return mesh;
}

// A flat convex polygon, fanned from its first corner once the corners are sorted round it.
void AddFlatPolygon(Mesh& mesh, std::vector<Vec3> corners) {
    Vec3 centre{0.0f};
    for (const Vec3& c : corners) {
        centre += c;
    }
    centre /= float(corners.size());
    // Faces of a solid centred on the origin face away from it.
    const Vec3 normal = glm::normalize(centre);
    // u and v span the polygon's plane, and the angle round the centre sorts the corners
    // counter-clockwise seen from outside. u is taken before the sort moves corners[0]. A corner
    // at the half turn may round to either end of the range, which leaves the cyclic order the
    // same.
    const Vec3 u = glm::normalize(corners[0] - centre);
    const Vec3 v = glm::cross(normal, u);
    std::sort(corners.begin(), corners.end(), [&](Vec3 a, Vec3 b) {
        return std::atan2(glm::dot(a - centre, v), glm::dot(a - centre, u)) <
               std::atan2(glm::dot(b - centre, v), glm::dot(b - centre, u));
    });
    // A fan of n corners makes n - 2 triangles: 3 for a pentagon, 4 for a hexagon.
    for (size_t i = 1; i + 1 < corners.size(); ++i) {
        AddFlatTriangle(mesh, corners[0], corners[i], corners[i + 1], normal);
    }
}

// The icosahedron with every corner cut a third of the way along its edges: a pentagon where
// each corner was, a hexagon on each face; 60 corners on a sphere of radius 0.5.
Mesh BuildBucky() {
    Mesh mesh;
    mesh.name = "skin_bucky";
    const Solid s = Icosahedron();
    const Vec3 a = s.vertices[s.faces[0][0]];
    const Vec3 b = s.vertices[s.faces[0][1]];
    // A cut point lies inside the unit sphere, at about 0.869 from the origin. By symmetry all
    // cuts share that length, so one factor, about 0.576, brings them to 0.5.
    const float scale = 0.5f / glm::length(a * (2.0f / 3.0f) + b / 3.0f);
    const float edge = glm::distance(a, b);
    auto cut = [&](uint32_t from, uint32_t to) {
        return (s.vertices[from] * (2.0f / 3.0f) + s.vertices[to] / 3.0f) * scale;
    };
    // The five cuts nearest corner i, one towards each neighbour, form its pentagon. They are
    // found in index order, not round the corner, hence the sort in AddFlatPolygon.
    for (uint32_t i = 0; i < s.vertices.size(); ++i) {
        std::vector<Vec3> corners;
        for (uint32_t j = 0; j < s.vertices.size(); ++j) {
            if (j != i && std::abs(glm::distance(s.vertices[i], s.vertices[j]) - edge) < 1e-3f) {
                corners.push_back(cut(i, j));
            }
        }
        AddFlatPolygon(mesh, corners);
    }
    for (const auto& f : s.faces) {
        // Every edge gives two cuts, one from each end. They come from the same cut calls as the
        // pentagons, so the borders meet exactly.
        AddFlatPolygon(mesh, {cut(f[0], f[1]), cut(f[1], f[0]), cut(f[1], f[2]), cut(f[2], f[1]),
                              cut(f[2], f[0]), cut(f[0], f[2])});
    }
    return mesh;
}

Mesh Build(SkinShape shape) {
    switch (shape) {
    case SkinShape::Cube:
        return BuildCube();
    case SkinShape::Capsule:
        return BuildCapsule();
    case SkinShape::Sphere:
        return BuildGeodesicSphere();
    case SkinShape::Spike:
        return BuildSpike();
    case SkinShape::Torus:
        return BuildTorus();
    case SkinShape::Cylinder:
        return BuildCylinder();
    case SkinShape::Bucky:
        return BuildBucky();
    }
    // Reached only by a value outside the cases above, which gets the sphere.
    return BuildGeodesicSphere();
}
} // namespace

std::shared_ptr<const Mesh> SkinMeshes::Of(SkinShape shape) {
    static std::map<SkinShape, std::shared_ptr<const Mesh>> made;
    // Indexing inserts a null pointer for a new shape, and the reference fills it in place. Should
    // Build throw, the null stays and the next request tries again.
    auto& mesh = made[shape];
    if (!mesh) {
        mesh = std::make_shared<const Mesh>(Build(shape));
    }
    return mesh;
}
