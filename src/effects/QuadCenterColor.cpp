/*
 * Builds the gradient mesh and gives it to a filter and renderer it adds to its own object.
 * Vertices, triangles and colours are tied by index, so their orders must change together.
 */
#include "effects/QuadCenterColor.h"

void QuadCenterColor::OnFirstFrame() {
    MeshFilter& filter = Owner().Add<MeshFilter>();
    MeshRenderer& renderer = Owner().Add<MeshRenderer>();
    renderer.queue = MeshRenderer::backdropQueue;
    renderer.sharedMaterial = bgMat;
    filter.mesh = BuildMesh();
}

std::shared_ptr<Mesh> QuadCenterColor::BuildMesh() const {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "QuadCenterColor";
    const float x = edge / 2.0f;
    // Vertices 0 to 7 go round the rim from the top left; 8 to 11 run down the inner boundary, at
    // x = 0.2 for edge 0.4.
    mesh->vertices = {
        {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f},   {0.5f, f, 0.0f},   {0.5f, -f, 0.0f},
        {0.5f, -0.5f, 0.0f}, {-0.5f, -0.5f, 0.0f}, {-0.5f, -f, 0.0f}, {-0.5f, f, 0.0f},
        {x, 0.5f, 0.0f},     {x, f, 0.0f},         {x, -f, 0.0f},     {x, -0.5f, 0.0f},
    };
    // Left column top to bottom, then the right column; clockwise seen from -z.
    mesh->triangles = {0, 8, 7, 7, 8, 9, 7, 9, 6,  6,  9, 10, 6,  10, 5,  5,  10, 11,
                       8, 1, 9, 9, 1, 2, 9, 2, 10, 10, 2, 3,  10, 3,  11, 11, 3,  4};
    mesh->colors = {color0, color1, color2, color3, color4,  color5,
                    color6, color7, color8, color9, color10, color11};
    return mesh;
}
