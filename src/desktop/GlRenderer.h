#pragma once
// Draws the engine's rendering model once a frame (phase 7): every active, enabled mesh
// renderer through the main camera, then the UI. The world is left-handed (+z forward into the
// screen); the camera's view space keeps that handedness and an orthographic left-handed
// projection maps it onto GL's clip space, so nothing is mirrored and no winding is relied on:
// culling stays off, the depth test sorts opaque faces, and glass drops its far faces by normal.
#include "desktop/GlProgram.h"
#include "desktop/MeshCache.h"
#include "desktop/UiRenderer.h"
#include "platform/Rendering.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GlRenderer {
public:
    // Needs the GLES 3.0 context current; nullptr with the shader log in `error`.
    static std::unique_ptr<GlRenderer> Create(std::string& error);
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // `screen`: drawable size in pixels; `editing`: the input field taking keys, if any.
    void Render(Vec2 screen, const InputField* editing);
    // Projection x view of the main camera for a window of `screen` pixels (GL clip space).
    static glm::mat4 ViewProjection(const Camera& camera, Vec2 screen);
    // World to the camera's own (left-handed) frame.
    static glm::mat4 View(const Camera& camera);

    const MeshCache& Meshes() const { return meshes; }

private:
    enum class Kind { Plain, Ball, Glass, VertexColor };
    struct Program {
        GlProgram program;
        GLint mvp = -1;
        GLint model = -1;
        GLint normalMatrix = -1;
        GLint fog = -1;
        GLint mark = -1;
        GLint viewDir = -1;
        GLint color = -1;
        GLint topColor = -1;
        GLint leftColor = -1;
        GLint frontColor = -1;
    };
    struct DrawItem {
        const Material* material = nullptr;
        const MeshCache::GpuMesh* mesh = nullptr;
        glm::mat4 model{1.0f};
        Kind kind = Kind::Plain;
        int queue = 0;
        bool transparent = false;
        // Camera-space depth of the object's origin: far transparent objects draw first.
        float depth = 0.0f;
        uint32_t order = 0;
    };

    GlRenderer() = default;
    bool BuildPrograms(std::string& error);
    void Collect(const glm::mat4& view);
    void DrawScene(const Camera& camera, Vec2 screen);
    void Draw(const DrawItem& item, const glm::mat4& viewProjection, Vec3 viewDir, Vec2 fog);
    static Kind KindOf(const Material& material);

    std::array<Program, 4> programs;
    MeshCache meshes;
    std::unique_ptr<UiRenderer> ui;
    std::vector<DrawItem> items;
    int64_t frames = 0;
};
