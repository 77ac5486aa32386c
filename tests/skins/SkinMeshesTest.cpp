// The skins' shapes as surfaces: closed, consistently wound outward, of the expected genus, lit
// flat or smooth as the shape asks, and about the ball's size.
#include "scenes/SkinMeshes.h"
#include "skins/SkinTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace {
// Vertices welded by position, degenerate triangles dropped: the surface as a solid sees it.
struct Surface {
    std::vector<Vec3> points;
    std::vector<std::array<int, 3>> triangles;
    // Welded index of every mesh vertex.
    std::vector<int> weldOf;
};

Surface Weld(const Mesh& mesh) {
    Surface s;
    std::map<std::tuple<long, long, long>, int> byPosition;
    for (const Vec3& v : mesh.vertices) {
        const auto key = std::make_tuple(std::lround(v.x * 1e4f), std::lround(v.y * 1e4f),
                                         std::lround(v.z * 1e4f));
        auto [it, added] = byPosition.emplace(key, int(s.points.size()));
        if (added) {
            s.points.push_back(v);
        }
        s.weldOf.push_back(it->second);
    }
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const std::array<int, 3> tri{s.weldOf[mesh.triangles[t]], s.weldOf[mesh.triangles[t + 1]],
                                     s.weldOf[mesh.triangles[t + 2]]};
        if (tri[0] != tri[1] && tri[1] != tri[2] && tri[0] != tri[2]) {
            s.triangles.push_back(tri);
        }
    }
    return s;
}

Vec3 FaceNormal(const Mesh& mesh, size_t t) {
    const Vec3 a = mesh.vertices[mesh.triangles[t]];
    const Vec3 b = mesh.vertices[mesh.triangles[t + 1]];
    const Vec3 c = mesh.vertices[mesh.triangles[t + 2]];
    return glm::cross(b - a, c - a);
}

struct Expect {
    SkinShape shape;
    // V - E + F of the welded surface: 2 for a ball-like solid, 0 for the ring.
    int euler;
    // Every vertex carries its triangle's face normal.
    bool flat;
    // Every welded point carries one normal.
    bool smooth;
};
const Expect kExpect[] = {
    {SkinShape::Cube, 2, true, false},   {SkinShape::Capsule, 2, false, true},
    {SkinShape::Sphere, 2, false, true}, {SkinShape::Spike, 2, true, false},
    {SkinShape::Torus, 0, false, true},  {SkinShape::Cylinder, 2, false, false},
    {SkinShape::Bucky, 2, true, false},
};

const char* NameOf(SkinShape shape) {
    for (const auto& row : SkinTable::Rows()) {
        if (row.shape == shape) {
            return row.name;
        }
    }
    return "?";
}
} // namespace

TEST(SkinMeshes, EveryRowHasItsOwnShape) {
    std::set<const Mesh*> seen;
    for (const auto& row : SkinTable::Rows()) {
        const auto mesh = SkinMeshes::Of(row.shape);
        ASSERT_TRUE(mesh) << row.name;
        EXPECT_TRUE(seen.insert(mesh.get()).second) << row.name << " shares a mesh";
        EXPECT_EQ(mesh, SkinMeshes::Of(row.shape)) << row.name << " is built once";
    }
    EXPECT_EQ(seen.size(), std::size(kExpect));
}

TEST(SkinMeshes, ClosedOutwardSurfacesOfTheBallsSize) {
    for (const Expect& e : kExpect) {
        SCOPED_TRACE(NameOf(e.shape));
        const Mesh& mesh = *SkinMeshes::Of(e.shape);
        ASSERT_EQ(mesh.normals.size(), mesh.vertices.size());
        ASSERT_EQ(mesh.triangles.size() % 3, 0u);
        ASSERT_TRUE(std::all_of(mesh.triangles.begin(), mesh.triangles.end(),
                                [&](uint32_t i) { return i < mesh.vertices.size(); }));
        const Surface s = Weld(mesh);

        // Closed and consistently wound: every directed edge once, its reverse once.
        std::map<std::pair<int, int>, int> directed;
        for (const auto& t : s.triangles) {
            for (int k = 0; k < 3; ++k) {
                ++directed[{t[k], t[(k + 1) % 3]}];
            }
        }
        int badEdges = 0;
        for (const auto& [edge, count] : directed) {
            const auto back = directed.find({edge.second, edge.first});
            badEdges += count != 1 || back == directed.end() || back->second != 1 ? 1 : 0;
        }
        EXPECT_EQ(badEdges, 0);
        const int edges = int(directed.size()) / 2;
        EXPECT_EQ(int(s.points.size()) - edges + int(s.triangles.size()), e.euler);

        // Wound outward as a whole: the enclosed volume is positive.
        double volume = 0.0;
        for (const auto& t : s.triangles) {
            volume += glm::dot(s.points[t[0]], glm::cross(s.points[t[1]], s.points[t[2]])) / 6.0;
        }
        EXPECT_GT(volume, 0.05);

        // Normals are unit length and agree with the winding of every triangle they touch.
        int disagreeing = 0;
        int notFlat = 0;
        for (size_t t = 0; t < mesh.triangles.size(); t += 3) {
            const Vec3 face = FaceNormal(mesh, t);
            if (glm::length(face) < 1e-9f) {
                continue;
            }
            const Vec3 unit = glm::normalize(face);
            for (size_t k = 0; k < 3; ++k) {
                const Vec3 n = mesh.normals[mesh.triangles[t + k]];
                EXPECT_NEAR(glm::length(n), 1.0f, 1e-3f);
                disagreeing += glm::dot(n, unit) <= 0.0f ? 1 : 0;
                notFlat += glm::dot(n, unit) < 0.999f ? 1 : 0;
            }
        }
        EXPECT_EQ(disagreeing, 0);
        if (e.flat) {
            EXPECT_EQ(notFlat, 0);
        }
        if (e.smooth) {
            std::vector<Vec3> normalOf(s.points.size(), Vec3(0.0f));
            int split = 0;
            for (size_t v = 0; v < mesh.vertices.size(); ++v) {
                Vec3& first = normalOf[size_t(s.weldOf[v])];
                if (first == Vec3(0.0f)) {
                    first = mesh.normals[v];
                } else {
                    split += glm::dot(first, mesh.normals[v]) < 0.999f ? 1 : 0;
                }
            }
            EXPECT_EQ(split, 0);
            EXPECT_GT(notFlat, 0) << "a round shape lit flat";
        }

        // About the ball (radius 0.5): inside a box of 1.1, and at least 0.8 across.
        Vec3 low{1e9f};
        Vec3 high{-1e9f};
        for (const Vec3& v : mesh.vertices) {
            low = glm::min(low, v);
            high = glm::max(high, v);
        }
        EXPECT_LE(std::max({-low.x, -low.y, -low.z, high.x, high.y, high.z}), 0.55f);
        const Vec3 size = high - low;
        EXPECT_GE(std::max({size.x, size.y, size.z}), 0.8f);
    }
}

TEST(SkinMeshes, BuckyIsATruncatedIcosahedron) {
    const Mesh& mesh = *SkinMeshes::Of(SkinShape::Bucky);
    const Surface s = Weld(mesh);
    EXPECT_EQ(s.points.size(), 60u);
    for (const Vec3& p : s.points) {
        EXPECT_NEAR(glm::length(p), 0.5f, 1e-4f);
    }
    // Faces are the planes of the flat normals; count the corners on each.
    std::map<std::tuple<long, long, long>, std::set<int>> cornersOfFace;
    for (size_t v = 0; v < mesh.vertices.size(); ++v) {
        const Vec3 n = mesh.normals[v];
        cornersOfFace[{std::lround(n.x * 1e3f), std::lround(n.y * 1e3f), std::lround(n.z * 1e3f)}]
            .insert(s.weldOf[v]);
    }
    int pentagons = 0;
    int hexagons = 0;
    for (const auto& [normal, corners] : cornersOfFace) {
        pentagons += corners.size() == 5 ? 1 : 0;
        hexagons += corners.size() == 6 ? 1 : 0;
    }
    EXPECT_EQ(cornersOfFace.size(), 32u);
    EXPECT_EQ(pentagons, 12);
    EXPECT_EQ(hexagons, 20);
}

TEST(SkinMeshes, SpikeHasTwelveEvenlySpreadTips) {
    const Mesh& mesh = *SkinMeshes::Of(SkinShape::Spike);
    const Surface s = Weld(mesh);
    float longest = 0.0f;
    for (const Vec3& p : s.points) {
        longest = std::max(longest, glm::length(p));
    }
    std::vector<Vec3> tips;
    for (const Vec3& p : s.points) {
        if (glm::length(p) > longest - 1e-4f) {
            tips.push_back(glm::normalize(p));
        }
    }
    ASSERT_EQ(tips.size(), 12u);
    // Each tip's nearest neighbour is the same angle away.
    for (const Vec3& a : tips) {
        float nearest = 2.0f;
        for (const Vec3& b : tips) {
            if (a != b) {
                nearest = std::min(nearest, std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f)));
            }
        }
        EXPECT_NEAR(nearest, 1.1071f, 1e-3f);
    }
}
