/*
 * Draws a mesh into a rectangle of the UI, with its own depth, and builds the shader it needs.
 * Prepare spreads that build over two calls, while Draw goes through Ready and so finishes it on
 * the spot if need be. A failed build is remembered: it is reported once and later draws return 0.
 */
#include "render/UiMeshPainter.h"

#include "render/ShaderSources.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// Share of the rectangle's smaller side that a mesh one unit across fills.
constexpr float fit = 0.8f;
} // namespace

bool UiMeshPainter::Ready() {
    if (!built && !failed) {
        std::string error;
        if (program.Build(ShaderSources::sceneVertex, ShaderSources::ballFragment, error)) {
            built = true;
            viewProjectionLoc = program.Uniform("uViewProjection");
            viewDirLoc = program.Uniform("uViewDir");
            fogLoc = program.Uniform("uFog");
        } else {
            failed = true;
            std::fprintf(stderr, "hueroll: ui mesh shader: %s\n", error.c_str());
        }
    }
    return built;
}

bool UiMeshPainter::Prepare() {
    if (built || failed) {
        return false;
    }
    // Asked for in one frame and ended in the next, so that no frame waits for the GPU.
    if (!program.Linking()) {
        program.Link(ShaderSources::sceneVertex, ShaderSources::ballFragment);
    } else {
        Ready();
    }
    return true;
}

int UiMeshPainter::Draw(GlState& state, const MeshImage& image,
                        const RectTransform::ScreenRect& rect, Vec2 screen) {
    if (!image.enabled || !image.mesh || image.color.a <= 0.0f || !Ready()) {
        return 0;
    }
    const MeshCache::Geometry& geometry = meshes.Get(image.mesh);
    const Vec2 size = rect.max - rect.min;
    // A 100 x 60 rectangle gives a side of 48.
    const float side = std::min(size.x, size.y) * fit;
    if (geometry.indices.empty() || side <= 0.0f) {
        return 0;
    }
    const Vec2 centre = (rect.min + rect.max) * 0.5f;
    // Window pixels, y up, z into the screen as in the world; the mesh gets its own depth.
    const glm::mat4 projection =
        glm::orthoLH_NO(0.0f, screen.x, 0.0f, screen.y, -2.0f * side, 2.0f * side);
    // The mesh's own angles apply first and the tilt after them, so it leans about the screen's
    // horizontal axis however the mesh is turned.
    const glm::mat4 rotation =
        glm::mat4_cast(QuatFromEuler({image.tilt, 0.0f, 0.0f}) * QuatFromEuler(image.angles));
    const glm::mat4 model = glm::translate(glm::mat4(1.0f), Vec3(centre, 0.0f)) *
                            glm::scale(glm::mat4(1.0f), Vec3(side)) * rotation;
    // Alpha only decides above whether to draw at all; the mesh itself is opaque.
    const Color color(image.color.r, image.color.g, image.color.b, 1.0f);
    stream.Clear();
    stream.Append(geometry, model, 0.0f, [color](Color, Vec3) { return color; });
    stream.Upload(state);

    glEnable(GL_SCISSOR_TEST);
    // The extra pixel covers fractional edges: 10.6 to 20.4 touches pixels 10 to 20, which is 11,
    // while the size rounds up to 10.
    glScissor(GLint(std::floor(rect.min.x)), GLint(std::floor(rect.min.y)),
              GLsizei(std::ceil(size.x)) + 1, GLsizei(std::ceil(size.y)) + 1);
    // glClear obeys the depth mask, so writing must be on first; the scissor keeps the depth
    // outside the rectangle.
    state.SetDepthWrite(true);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    state.SetDepthTest(true);
    state.SetBlend(GlState::Blend::Off);

    state.UseProgram(program.Id());
    glUniformMatrix4fv(viewProjectionLoc, 1, GL_FALSE, glm::value_ptr(projection));
    glUniform3f(viewDirLoc, 0.0f, 0.0f, 1.0f);
    glUniform2f(fogLoc, 0.0f, 0.0f);
    glDrawElements(GL_TRIANGLES, stream.IndexCount(), GL_UNSIGNED_INT, nullptr);
    return 1;
}
