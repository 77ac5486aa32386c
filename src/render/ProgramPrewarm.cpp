#include "render/ProgramPrewarm.h"

#include <algorithm>
#include <cstdint>

namespace {
// The window's buffers as the page asks for them: colour without alpha (what has none is kept
// in four channels with alpha left unwritten) and depth packed with stencil.
struct Picture {
    GLuint framebuffer = 0;
    GLuint color = 0;
    GLuint depth = 0;

    Picture() {
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, 1, 1);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, 1, 1);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  depth);
    }
    ~Picture() {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &color);
        glDeleteRenderbuffers(1, &depth);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
};

// One triangle of zeroed vertices for the widest layout, and its indices.
struct Triangle {
    GLuint vertices = 0;
    GLuint indices = 0;

    explicit Triangle(GLsizei stride) {
        const std::vector<uint8_t> zeros(size_t(stride) * 3, 0);
        const uint32_t order[] = {0, 1, 2};
        glGenBuffers(1, &vertices);
        glBindBuffer(GL_ARRAY_BUFFER, vertices);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(zeros.size()), zeros.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &indices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(order), order, GL_STATIC_DRAW);
    }
    ~Triangle() {
        glDeleteBuffers(1, &vertices);
        glDeleteBuffers(1, &indices);
    }
    Triangle(const Triangle&) = delete;
    Triangle& operator=(const Triangle&) = delete;
};

// A vertex array of the draw's layout over the triangle's buffers.
GLuint ArrayFor(const ProgramPrewarm::Draw& draw, const Triangle& triangle) {
    GLuint array = 0;
    glGenVertexArrays(1, &array);
    glBindVertexArray(array);
    glBindBuffer(GL_ARRAY_BUFFER, triangle.vertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, triangle.indices);
    size_t offset = 0;
    for (size_t i = 0; i < draw.attributes.size(); ++i) {
        FloatAttribute(GLuint(i), draw.attributes[i], draw.stride, offset);
        offset += size_t(draw.attributes[i]) * sizeof(float);
    }
    return array;
}
} // namespace

void ProgramPrewarm::Run(GlState& state, const std::vector<Draw>& draws) {
    GLsizei widest = 0;
    for (const Draw& draw : draws) {
        widest = std::max(widest, draw.stride);
    }
    const Picture picture;
    const Triangle triangle(widest);
    state.BindFramebuffer(picture.framebuffer);
    state.Viewport(1, 1);
    std::vector<GLuint> arrays;
    for (const Draw& draw : draws) {
        arrays.push_back(ArrayFor(draw, triangle));
        state.BindVertexArray(arrays.back());
        state.SetBlend(draw.blend);
        state.SetDepthTest(draw.depthTest);
        state.SetDepthWrite(draw.depthWrite);
        state.UseProgram(draw.program);
        glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, BufferOffset(0));
    }
    state.BindVertexArray(0);
    glDeleteVertexArrays(GLsizei(arrays.size()), arrays.data());
    state.BindFramebuffer(0);
    // Sent now, so that the builds start while the page goes on.
    glFlush();
}
