#include "render/SceneStream.h"

#include <array>
#include <cstddef>

namespace {
// Every attribute varies linearly across a face (the view is orthographic); the mark is the
// material's.
SceneStream::Vertex Between(const SceneStream::Vertex& p, const SceneStream::Vertex& q, float t) {
    return {glm::mix(p.position, q.position, t),
            glm::mix(p.normal, q.normal, t),
            glm::mix(p.objectNormal, q.objectNormal, t),
            glm::mix(p.color, q.color, t),
            glm::mix(p.objectPosition, q.objectPosition, t),
            p.mark};
}
} // namespace

SceneStream::SceneStream() {
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &indexBuffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    auto attribute = [](GLuint location, GLint size, size_t offset) {
        FloatAttribute(location, size, sizeof(Vertex), offset);
    };
    attribute(0, 3, offsetof(Vertex, position));
    attribute(1, 3, offsetof(Vertex, normal));
    attribute(2, 3, offsetof(Vertex, objectNormal));
    attribute(3, 4, offsetof(Vertex, color));
    attribute(4, 3, offsetof(Vertex, objectPosition));
    attribute(5, 1, offsetof(Vertex, mark));
    glBindVertexArray(0);
}

SceneStream::~SceneStream() {
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteBuffers(1, &indexBuffer);
}

void SceneStream::Clear() {
    vertices.clear();
    indices.clear();
}

// One plane cuts a triangle into a triangle or a quad on the side kept; its corners go round in
// the triangle's own order, so the pieces keep its winding.
void SceneStream::AppendAbove(uint32_t a, uint32_t b, uint32_t c, float cut) {
    const std::array<uint32_t, 3> corners{a, b, c};
    std::array<uint32_t, 4> kept{};
    size_t count = 0;
    for (size_t i = 0; i < 3; ++i) {
        const uint32_t from = corners[i];
        const uint32_t to = corners[(i + 1) % 3];
        const float y0 = vertices[from].position.y;
        const float y1 = vertices[to].position.y;
        if (y0 >= cut) {
            kept[count++] = from;
        }
        if ((y0 >= cut) != (y1 >= cut)) {
            const float t = (cut - y0) / (y1 - y0);
            // Copied first: the push may move the vertices it reads.
            const Vertex between = Between(vertices[from], vertices[to], t);
            kept[count++] = uint32_t(vertices.size());
            vertices.push_back(between);
        }
    }
    for (size_t i = 2; i < count; ++i) {
        indices.insert(indices.end(), {kept[0], kept[i - 1], kept[i]});
    }
}

void SceneStream::Upload(GlState& state) {
    state.BindVertexArray(vertexArray);
    // A new store each frame: the driver need not wait for last frame's draws to finish.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STREAM_DRAW);
}
