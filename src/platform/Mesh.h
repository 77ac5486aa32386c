#pragma once
#include "platform/Math.h"

#include <cstdint>
#include <string>
#include <vector>

// Triangles in the object's own frame.
struct Mesh {
    std::string name;
    std::vector<Vec3> vertices;
    // Optional; flat meshes leave it empty and backends light them as facing the camera.
    std::vector<Vec3> normals;
    // Optional, one per vertex.
    std::vector<Color> colors;
    // Three indices a triangle.
    std::vector<uint32_t> triangles;
};
