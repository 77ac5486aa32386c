#pragma once
// The scene's vertices and indices of one frame in one pair of buffers: each drawn object's
// geometry goes in already in world space, so a run of objects that share a program and GL
// state is a single draw. Uploaded once a frame with glBufferData (no mapped buffers), indices
// offset on the CPU (no base-vertex draws).
#include "render/GlState.h"
#include "render/MeshCache.h"

#include <GLES3/gl3.h>

#include <cstdint>
#include <vector>

class SceneStream {
public:
    // What a vertex carries; the attribute locations follow this order.
    struct Vertex {
        Vec3 position;
        Vec3 normal;
        Vec3 objectNormal;
        Color color;
        Vec3 objectPosition;
        // The material's colour-assist mark kind (0: none).
        float mark;
    };

    SceneStream();
    ~SceneStream();
    SceneStream(const SceneStream&) = delete;
    SceneStream& operator=(const SceneStream&) = delete;

    void Clear();
    // Appends the vertices of `geometry` moved by `model`; `colorOf` gives a vertex's colour from
    // its own colour and object-space normal. Returns where they start, for AppendTriangles.
    template <typename ColorOf>
    uint32_t AppendVertices(const MeshCache::Geometry& geometry, const glm::mat4& model, float mark,
                            ColorOf colorOf);
    // Appends the triangles of `geometry`, whose vertices start at `base`, that `keep` takes
    // (given their three vertices).
    template <typename Keep>
    void AppendTriangles(const MeshCache::Geometry& geometry, uint32_t base, Keep keep);
    // Both, every triangle.
    template <typename ColorOf>
    void Append(const MeshCache::Geometry& geometry, const glm::mat4& model, float mark,
                ColorOf colorOf) {
        AppendTriangles(geometry, AppendVertices(geometry, model, mark, colorOf),
                        [](const Vertex&, const Vertex&, const Vertex&) { return true; });
    }
    // Index count so far: where the next object's indices start.
    GLsizei IndexCount() const { return GLsizei(indices.size()); }
    // Sends this frame's data and binds the vertex array.
    void Upload(GlState& state);
    GLuint VertexArray() const { return vertexArray; }

private:
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
};

template <typename ColorOf>
uint32_t SceneStream::AppendVertices(const MeshCache::Geometry& geometry, const glm::mat4& model,
                                     float mark, ColorOf colorOf) {
    const uint32_t base = uint32_t(vertices.size());
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    for (const MeshCache::Vertex& v : geometry.vertices) {
        vertices.push_back({Vec3(model * glm::vec4(v.position, 1.0f)), normalMatrix * v.normal,
                            v.normal, colorOf(v.color, v.normal), v.position, mark});
    }
    return base;
}

template <typename Keep>
void SceneStream::AppendTriangles(const MeshCache::Geometry& geometry, uint32_t base, Keep keep) {
    const std::vector<uint32_t>& from = geometry.indices;
    for (size_t t = 0; t + 2 < from.size(); t += 3) {
        const uint32_t a = base + from[t];
        const uint32_t b = base + from[t + 1];
        const uint32_t c = base + from[t + 2];
        if (keep(vertices[a], vertices[b], vertices[c])) {
            indices.insert(indices.end(), {a, b, c});
        }
    }
}
