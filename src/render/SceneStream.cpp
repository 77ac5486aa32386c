/*
 * Gathers a frame's vertices and indices in CPU vectors and sends them to GL together: Clear
 * first, then the header's appends, then Upload, which leaves the vertex array bound for the
 * draws.
 */
#include "render/SceneStream.h"

#include <cstddef>

SceneStream::SceneStream() {
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &indexBuffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    // The vertex array records this binding, so it has to be bound already.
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

// Both are emptied together, since the indices count from the start of the vertices.
void SceneStream::Clear() {
    vertices.clear();
    indices.clear();
}

void SceneStream::Upload(GlState& state) {
    state.BindVertexArray(vertexArray);
    // A new store each frame: the driver need not wait for last frame's draws to finish.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STREAM_DRAW);
    // The index buffer needs no bind of its own: binding the vertex array above brought it along.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STREAM_DRAW);
}
