#include "render/GlRenderer.h"

#include "engine/EngineCore.h"
#include "render/ShaderSources.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {
// Meshes whose objects are gone are let go this often.
constexpr int64_t sweepFrames = 120;

bool Background(int queue) {
    return queue <= MeshRenderer::backdropQueue;
}

// Where a triangle stands against the height fog (`fog`: top, bottom in world y).
enum class Fogged { Clear, Partly, Hidden };
// A ramp this small fades by at most 3e-8, which changes no colour a display shows.
constexpr float clearRamp = 1e-4f;

Fogged FogOf(Vec2 fog, const SceneStream::Vertex& a, const SceneStream::Vertex& b,
             const SceneStream::Vertex& c) {
    if (fog.x <= fog.y) {
        return Fogged::Clear;
    }
    const float top = std::max({a.position.y, b.position.y, c.position.y});
    const float bottom = std::min({a.position.y, b.position.y, c.position.y});
    // At or below the bottom everywhere: the shaders discard every pixel of it.
    if (top <= fog.y) {
        return Fogged::Hidden;
    }
    return bottom >= fog.x - clearRamp * (fog.x - fog.y) ? Fogged::Clear : Fogged::Partly;
}

// Glass colours a face by the dominant axis of its object-space normal.
Color GlassFace(const Material& m, Vec3 objectNormal) {
    const Vec3 a = glm::abs(objectNormal);
    if (a.y >= a.x && a.y >= a.z) {
        return m.GetColor("_TopColor");
    }
    return a.x >= a.z ? m.GetColor("_LeftColor") : m.GetColor("_FrontColor");
}
} // namespace

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string& error, bool adaptiveScale) {
    auto renderer = Begin(adaptiveScale);
    if (!renderer->Finish(error)) {
        return nullptr;
    }
    return renderer;
}

std::unique_ptr<GlRenderer> GlRenderer::Begin(bool adaptiveScale) {
    std::unique_ptr<GlRenderer> renderer(new GlRenderer(adaptiveScale));
    const char* vertices[] = {ShaderSources::plainVertex, ShaderSources::sceneVertex,
                              ShaderSources::sceneVertex, ShaderSources::sceneVertex,
                              ShaderSources::plainVertex};
    const char* fragments[] = {ShaderSources::plainFragment, ShaderSources::ballFragment,
                               ShaderSources::glassFragment, ShaderSources::vertexColorFragment,
                               ShaderSources::opaqueFragment};
    for (size_t i = 0; i < renderer->programs.size(); ++i) {
        renderer->programs[i].program.Link(vertices[i], fragments[i]);
    }
    return renderer;
}

bool GlRenderer::Finish(std::string& error) {
    if (!FinishPrograms(error)) {
        return false;
    }
    target = SceneTarget::Create();
    ui = UiRenderer::Create(error);
    if (!ui) {
        return false;
    }
    // Coplanar faces drawn later win, as they did when each object was its own draw.
    glDepthFunc(GL_LEQUAL);
    return true;
}

void GlRenderer::Prewarm() {
    // Each kind in the state its first batches take (BuildBatches, DrawBatch): lit and ball
    // faces fogged, glass unwritten to depth, the backdrop's vertex colours behind everything.
    struct Usual {
        bool depthTest;
        bool depthWrite;
        GlState::Blend blend;
    };
    constexpr GlState::Blend straight = GlState::Blend::Straight;
    constexpr GlState::Blend off = GlState::Blend::Off;
    constexpr Usual usual[] = {{true, true, straight},
                               {true, true, straight},
                               {true, false, straight},
                               {false, false, off},
                               {true, true, off}};
    std::vector<ProgramPrewarm::Draw> draws;
    for (size_t i = 0; i < programs.size(); ++i) {
        draws.push_back({programs[i].program.Id(),
                         {3, 3, 3, 4, 3, 1},
                         sizeof(SceneStream::Vertex),
                         usual[i].blend,
                         usual[i].depthTest,
                         usual[i].depthWrite});
    }
    draws.push_back(ui->FirstDraw());
    ProgramPrewarm::Run(state, draws);
}

bool GlRenderer::FinishPrograms(std::string& error) {
    const char* names[] = {Shaders::Plain, Shaders::Ball, Shaders::Glass, Shaders::Vertex,
                           "opaque"};
    for (size_t i = 0; i < programs.size(); ++i) {
        Program& p = programs[i];
        if (!p.program.Linked(error)) {
            error = std::string(names[i]).append(" shader: ").append(error);
            return false;
        }
        p.uniforms.viewProjection = p.program.Uniform("uViewProjection");
        p.uniforms.viewDir = p.program.Uniform("uViewDir");
        p.uniforms.fog = p.program.Uniform("uFog");
    }
    return true;
}

glm::mat4 GlRenderer::View(const Camera& camera) {
    const Transform& t = camera.GetTransform();
    // Position and rotation only, as the pointer rays use them; a scaled rig does not zoom.
    return glm::inverse(glm::translate(glm::mat4(1.0f), t.Position()) *
                        glm::mat4_cast(t.Rotation()));
}

glm::mat4 GlRenderer::ViewProjection(const Camera& camera, Vec2 screen) {
    const float halfHeight = camera.orthographicSize;
    const float halfWidth = halfHeight * (screen.y > 0.0f ? screen.x / screen.y : camera.aspect);
    // Left-handed: view z from near to far goes to clip z from -1 to 1 (GL's depth direction).
    const glm::mat4 projection = glm::orthoLH_NO(-halfWidth, halfWidth, -halfHeight, halfHeight,
                                                 camera.nearClip, camera.farClip);
    return projection * View(camera);
}

void GlRenderer::Render(Vec2 screen, const InputField* editing) {
    // Code outside the renderer (uploads, read-backs) may have moved GL state since last frame.
    state.Reset();
    drawCalls = 0;
    const int width = int(screen.x);
    const int height = int(screen.y);
    scale.Fit(width, height);
    const float s = scale.Scale();
    const bool direct = s == 1.0f && !scale.Smooth();
    const int sceneWidth = std::max(1, int(std::lround(float(width) * s)));
    const int sceneHeight = std::max(1, int(std::lround(float(height) * s)));
    Camera* camera = Camera::Main();
    const Color clear = camera ? camera->background : Color(0.9f, 0.9f, 0.95f, 1.0f);
    if (width > 0 && height > 0) {
        target->Begin(state, direct, sceneWidth, sceneHeight, clear);
        if (camera != nullptr && camera->Owner().ActiveInHierarchy()) {
            DrawScene(*camera, screen);
        }
        drawCalls += target->Compose(state, scale.Smooth(), width, height);
    }
    drawCalls += ui->Render(state, screen, editing);
    state.BindVertexArray(0);
    if (++frames % sweepFrames == 0) {
        meshes.DropExpired();
    }
}

void GlRenderer::FrameShown(double frameMicros, double budgetMicros) {
    if (prepared) {
        scale.FrameShown(frameMicros, budgetMicros);
        return;
    }
    // What the first frames did not need is built behind them, one program a frame, so that
    // a later first use does not wait for it. Frames that compile are slow once, not for good:
    // the draw scale judges none of them, or it would start the run a level down.
    prepared = !target->Prepare() && !ui->Prepare();
    if (prepared) {
        // Nothing is compiled after this: the compiler's built-in functions can go.
        glReleaseShaderCompiler();
    }
}

GlRenderer::Kind GlRenderer::KindOf(const Material& material) {
    const std::string_view shader = material.Shader();
    if (shader == Shaders::Glass) {
        return Kind::Glass;
    }
    if (shader == Shaders::Ball) {
        return Kind::Ball;
    }
    if (shader == Shaders::Vertex) {
        return Kind::VertexColor;
    }
    return Kind::Plain;
}

void GlRenderer::Collect(const glm::mat4& view) {
    items.clear();
    uint32_t order = 0;
    for (const MeshRenderer* renderer : EngineCore::Get().MeshRenderers()) {
        const SceneObject& object = renderer->Owner();
        // An object draws with its first renderer only.
        if (!renderer->enabled || object.Get<MeshRenderer>() != renderer) {
            continue;
        }
        const MeshFilter* filter = object.Get<MeshFilter>();
        const Material* material = renderer->DrawMaterial();
        if (filter == nullptr || !filter->mesh || material == nullptr ||
            !object.ActiveInHierarchy()) {
            continue;
        }
        const MeshCache::Geometry& geometry = meshes.Get(filter->mesh);
        if (geometry.indices.empty()) {
            continue;
        }
        DrawItem item;
        item.material = material;
        item.geometry = &geometry;
        item.model = object.GetTransform().LocalToWorld();
        item.kind = KindOf(*material);
        item.queue = renderer->queue;
        item.transparent = item.kind == Kind::Glass || (item.kind != Kind::VertexColor &&
                                                        material->GetColor("_Color").a < 1.0f);
        item.depth = (view * item.model[3]).z;
        item.winding = glm::determinant(glm::mat3(item.model)) < 0.0f ? -1.0f : 1.0f;
        item.order = order++;
        items.push_back(item);
    }
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) {
            return a.queue < b.queue;
        }
        if (a.transparent != b.transparent) {
            return !a.transparent;
        }
        if (a.transparent && a.depth != b.depth) {
            return a.depth > b.depth;
        }
        return a.order < b.order;
    });
}

uint32_t GlRenderer::AppendVertices(const DrawItem& item) {
    const Material& m = *item.material;
    const float mark = m.HasColor("_Mark") ? m.GetColor("_Mark").r : 0.0f;
    const MeshCache::Geometry& g = *item.geometry;
    switch (item.kind) {
    case Kind::Glass:
        return stream.AppendVertices(g, item.model, mark,
                                     [&m](Color, Vec3 n) { return GlassFace(m, n); });
    case Kind::VertexColor: {
        const Color tint = m.GetColor("_Color");
        return stream.AppendVertices(g, item.model, mark,
                                     [tint](Color c, Vec3) { return c * tint; });
    }
    default: {
        const Color color = m.GetColor("_Color");
        return stream.AppendVertices(g, item.model, mark, [color](Color, Vec3) { return color; });
    }
    }
}

template <typename Keep>
void GlRenderer::AddTriangles(const DrawItem& item, Kind kind, bool blend, Keep keep) {
    const bool background = Background(item.queue);
    const GLsizei first = stream.IndexCount();
    stream.AppendTriangles(*item.geometry, item.base, keep);
    if (stream.IndexCount() == first) {
        return;
    }
    Batch* last = batches.empty() ? nullptr : &batches.back();
    if (last != nullptr && last->kind == kind && last->background == background &&
        last->transparent == item.transparent && last->blend == blend) {
        last->count = stream.IndexCount() - last->first;
    } else {
        batches.push_back(
            {kind, background, item.transparent, blend, first, stream.IndexCount() - first});
    }
}

void GlRenderer::BuildBatches(Vec2 fog, Vec3 viewDir) {
    using Vertex = SceneStream::Vertex;
    stream.Clear();
    batches.clear();
    for (DrawItem& item : items) {
        item.base = AppendVertices(item);
    }
    auto away = [viewDir](const Vertex& v) { return glm::dot(v.normal, viewDir) > 0.0f; };
    // The view is orthographic, so a face turned away from the camera is turned away wherever it
    // is. The glass shader drops such faces by their normals, and on an opaque closed mesh they
    // lie behind its near side: left out, they cost no pixels. A closed mesh's faces are judged
    // by their outward winding, as a smooth mesh's normals may lean past a face's own.
    auto culled = [&away, viewDir](const DrawItem& item, const Vertex& a, const Vertex& b,
                                   const Vertex& c) {
        if (item.kind == Kind::Glass) {
            return away(a) && away(b) && away(c);
        }
        const bool solid = item.kind == Kind::Plain || item.kind == Kind::Ball;
        if (!solid || item.transparent || !item.geometry->closed) {
            return false;
        }
        const Vec3 outward = glm::cross(b.position - a.position, c.position - a.position);
        return glm::dot(outward, viewDir) * item.winding > 0.0f;
    };
    auto opaque = [](const DrawItem& item) {
        return item.kind == Kind::Plain && !item.transparent;
    };
    // Plain opaque faces out of the fog's reach need no blend: drawn first, they hide what lies
    // behind them from the fogged and glass pixels that blend after them. Turned-away faces
    // keep the fogged path, which drops them where any fog is.
    auto clear = [&](const DrawItem& item, const Vertex& a, const Vertex& b, const Vertex& c) {
        return opaque(item) && !away(a) && !away(b) && !away(c) &&
               FogOf(fog, a, b, c) == Fogged::Clear;
    };
    for (const DrawItem& item : items) {
        if (Background(item.queue)) {
            AddTriangles(item, item.kind, item.transparent,
                         [&](const Vertex& a, const Vertex& b, const Vertex& c) {
                             return !culled(item, a, b, c);
                         });
        }
    }
    for (const DrawItem& item : items) {
        if (!Background(item.queue) && opaque(item)) {
            AddTriangles(item, Kind::Opaque, false,
                         [&](const Vertex& a, const Vertex& b, const Vertex& c) {
                             return !culled(item, a, b, c) && clear(item, a, b, c);
                         });
        }
    }
    // Fog fades opaque things too, by their alpha, into what is drawn behind them; what it
    // hides whole is left out (vertex colours take no fog).
    const bool fogOn = fog.x > fog.y;
    for (const DrawItem& item : items) {
        if (!Background(item.queue)) {
            const bool fades = item.kind != Kind::VertexColor;
            AddTriangles(item, item.kind, item.transparent || fogOn,
                         [&](const Vertex& a, const Vertex& b, const Vertex& c) {
                             return !culled(item, a, b, c) && !clear(item, a, b, c) &&
                                    !(fades && FogOf(fog, a, b, c) == Fogged::Hidden);
                         });
        }
    }
}

void GlRenderer::DrawScene(const Camera& camera, Vec2 screen) {
    Collect(View(camera));
    const Vec2 fog{camera.fogTop, camera.fogBottom};
    const Vec3 viewDir =
        glm::normalize(camera.GetTransform().TransformDirection({0.0f, 0.0f, 1.0f}));
    BuildBatches(fog, viewDir);
    if (batches.empty()) {
        return;
    }
    stream.Upload(state);
    const glm::mat4 viewProjection = ViewProjection(camera, screen);
    for (const Batch& batch : batches) {
        DrawBatch(batch, viewProjection, viewDir, batch.background ? Vec2(0.0f) : fog);
    }
}

void GlRenderer::DrawBatch(const Batch& batch, const glm::mat4& viewProjection, Vec3 viewDir,
                           Vec2 fog) {
    state.SetDepthTest(!batch.background);
    state.SetDepthWrite(!batch.background && !batch.transparent);
    state.SetBlend(batch.blend ? GlState::Blend::Straight : GlState::Blend::Off);
    Program& p = programs[size_t(batch.kind)];
    state.UseProgram(p.program.Id());
    if (p.frame != frames) {
        p.frame = frames;
        glUniformMatrix4fv(p.uniforms.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3f(p.uniforms.viewDir, viewDir.x, viewDir.y, viewDir.z);
    }
    glUniform2f(p.uniforms.fog, fog.x, fog.y);
    state.BindVertexArray(stream.VertexArray());
    glDrawElements(GL_TRIANGLES, batch.count, GL_UNSIGNED_INT,
                   BufferOffset(size_t(batch.first) * sizeof(uint32_t)));
    ++drawCalls;
}
