#pragma once
// Draws the engine's rendering model once a frame (phase 7): every active, enabled mesh
// renderer through the main camera, then the UI. The world is left-handed (+z forward into the
// screen); the camera's view space keeps that handedness and an orthographic left-handed
// projection maps it onto GL's clip space, so nothing is mirrored and no winding is relied on:
// culling stays off, the depth test sorts opaque faces, and glass drops its far faces by normal.
//
// The scene is drawn in a handful of calls: objects are sorted as before (queue, opaque before
// transparent, far transparent first, then creation order) and every run of neighbours that
// share a program and GL state becomes one draw of world-space vertices. How it reaches the
// window (straight, smoothed or scaled up) follows the draw scale; the UI is drawn on top at
// the window's own resolution.
#include "platform/Rendering.h"
#include "render/DrawScale.h"
#include "render/GlProgram.h"
#include "render/GlState.h"
#include "render/MeshCache.h"
#include "render/SceneStream.h"
#include "render/SceneTarget.h"
#include "render/UiRenderer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GlRenderer {
public:
    // Needs the GLES 3.0 context current; nullptr with the shader log in `error`. With
    // `adaptiveScale` the scene's resolution drops while frames are too slow.
    static std::unique_ptr<GlRenderer> Create(std::string& error, bool adaptiveScale = true);
    // Create in two halves, for a start that does other work while the GPU builds the scene's
    // programs: Begin asks for the builds, Finish waits for them and makes the rest (false with
    // the shader log in `error`). The renderer draws only once finished.
    static std::unique_ptr<GlRenderer> Begin(bool adaptiveScale = true);
    bool Finish(std::string& error);
    // Once finished: has the GPU build what the first frames draw with before they come.
    void Prewarm();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // `screen`: drawable size in pixels; `editing`: the input field taking keys, if any.
    void Render(Vec2 screen, const InputField* editing);
    // The whole frame just shown, against the frame budget: feeds the draw scale once every
    // program is built.
    void FrameShown(double frameMicros, double budgetMicros);
    // Every program is built: nothing more is compiled.
    bool Prepared() const { return prepared; }
    // Projection x view of the main camera for a window of `screen` pixels (GL clip space).
    static glm::mat4 ViewProjection(const Camera& camera, Vec2 screen);
    // World to the camera's own (left-handed) frame.
    static glm::mat4 View(const Camera& camera);

    const MeshCache& Meshes() const { return meshes; }
    // Draw calls of the last frame, scene, compose pass and UI together.
    int DrawCalls() const { return drawCalls; }
    float SceneScale() const { return scale.Scale(); }
    bool SceneSmoothed() const { return scale.Smooth(); }
    // Draws at one level of the draw scale from now on.
    void PinLevel(int index) { scale.Pin(index); }

private:
    // Opaque: plain faces the fog leaves alone, drawn unblended with nothing to discard.
    enum class Kind { Plain, Ball, Glass, VertexColor, Opaque };
    // Per-frame values every scene program takes.
    struct SceneUniforms {
        GLint viewProjection = -1;
        GLint viewDir = -1;
        // Height fog (top, bottom in world y); per batch, as the backdrop has none.
        GLint fog = -1;
    };
    struct Program {
        GlProgram program;
        SceneUniforms uniforms;
        // Frame the uniforms were last set in.
        int64_t frame = -1;
    };
    struct DrawItem {
        const Material* material = nullptr;
        const MeshCache::Geometry* geometry = nullptr;
        glm::mat4 model{1.0f};
        Kind kind = Kind::Plain;
        int queue = 0;
        bool transparent = false;
        // Camera-space depth of the object's origin: far transparent objects draw first.
        float depth = 0.0f;
        // -1 where the model mirrors, turning the mesh's outward winding inward.
        float winding = 1.0f;
        uint32_t order = 0;
        // Where its vertices start in the frame's stream.
        uint32_t base = 0;
    };
    // A run of items drawn by one call.
    struct Batch {
        Kind kind = Kind::Plain;
        bool background = false;
        bool transparent = false;
        // Blended: transparent, or faded by the fog.
        bool blend = false;
        GLsizei first = 0;
        GLsizei count = 0;
    };

    explicit GlRenderer(bool adaptiveScale) : scale(adaptiveScale) {}
    // Waits for the scene programs Begin asked for.
    bool FinishPrograms(std::string& error);
    void Collect(const glm::mat4& view);
    void BuildBatches(Vec2 fog, Vec3 viewDir);
    uint32_t AppendVertices(const DrawItem& item);
    // Appends the item's triangles that `keep` takes to the last batch, or to a new one when
    // the last does not draw them the same way.
    template <typename Keep>
    void AddTriangles(const DrawItem& item, Kind kind, bool blend, Keep keep);
    void DrawScene(const Camera& camera, Vec2 screen);
    void DrawBatch(const Batch& batch, const glm::mat4& viewProjection, Vec3 viewDir, Vec2 fog);
    static Kind KindOf(const Material& material);

    std::array<Program, 5> programs;
    GlState state;
    MeshCache meshes;
    SceneStream stream;
    std::unique_ptr<SceneTarget> target;
    std::unique_ptr<UiRenderer> ui;
    DrawScale scale;
    std::vector<DrawItem> items;
    std::vector<Batch> batches;
    int64_t frames = 0;
    int drawCalls = 0;
    // Every program is built.
    bool prepared = false;
};
