#pragma once
// The GL state both renderers set, remembered so that a call goes to GL only when the value
// changes. Everything that draws goes through one instance; `Reset` forgets what is known (after
// code outside it has touched GL, or at a new context).
#include <GLES3/gl3.h>

#include <cstddef>

// WebGL hands out new texture storage zeroed; GLES leaves it undefined.
#ifdef __EMSCRIPTEN__
inline constexpr bool kNewTexturesZeroed = true;
#else
inline constexpr bool kNewTexturesZeroed = false;
#endif

// GL names a place in the bound buffer by a pointer-typed byte offset.
inline const void* BufferOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes); // NOLINT(performance-no-int-to-ptr)
}

// Float vertex attribute `location` of `size` components at `offset` bytes into each vertex of
// `stride` bytes, read from the bound array buffer.
inline void FloatAttribute(GLuint location, GLint size, GLsizei stride, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, BufferOffset(offset));
}

class GlState {
public:
    enum class Blend { Off, Straight, Premultiplied };

    void UseProgram(GLuint program);
    void BindVertexArray(GLuint array);
    void BindTexture(GLenum unit, GLuint texture);
    void BindFramebuffer(GLuint framebuffer);
    void Viewport(GLsizei width, GLsizei height);
    void SetBlend(Blend blend);
    void SetDepthTest(bool on);
    void SetDepthWrite(bool on);
    void Reset();
    // After textures were bound outside (uploads): the bindings are no longer known.
    void ForgetTextures();

private:
    static constexpr int textureUnits = 2;
    // Values no real state has, so that the first call of each kind always goes to GL.
    GLuint program = ~0u;
    GLuint vertexArray = ~0u;
    GLuint textures[textureUnits] = {~0u, ~0u};
    GLenum activeUnit = 0;
    GLuint framebuffer = ~0u;
    GLsizei viewportWidth = -1;
    GLsizei viewportHeight = -1;
    int blend = -1;
    int depthTest = -1;
    int depthWrite = -1;
};
