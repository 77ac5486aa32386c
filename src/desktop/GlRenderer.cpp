/*
 * Draws the scene's meshes with OpenGL and then the UI over them. Create builds the shader
 * programs and the UI renderer, or returns null with an error. Render clears the frame and, with
 * an active camera, lets Collect gather and sort the visible meshes into `items`, which DrawScene
 * goes through in order, setting depth and blend state before each Draw. The items hold plain
 * pointers to materials and cached meshes, so the list is rebuilt each time the scene is drawn.
 */
#include "desktop/GlRenderer.h"

#include "desktop/ShaderSources.h"
#include "engine/EngineCore.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <string_view>

namespace {
// Meshes whose objects are gone are let go this often.
constexpr int64_t sweepFrames = 120;

bool Background(int queue) {
    return queue <= MeshRenderer::backdropQueue;
}

void SetColor(GLint location, Color c) {
    // GL gives -1 as the location of a uniform that the linked program does not use.
    if (location >= 0) {
        glUniform4f(location, c.r, c.g, c.b, c.a);
    }
}
} // namespace

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string& error) {
    std::unique_ptr<GlRenderer> renderer(new GlRenderer());
    if (!renderer->BuildPrograms(error)) {
        return nullptr;
    }
    renderer->ui = UiRenderer::Create(error);
    if (!renderer->ui) {
        return nullptr;
    }
    return renderer;
}

bool GlRenderer::BuildPrograms(std::string& error) {
    // Has to follow the order of Kind's values: Draw picks programs[size_t(item.kind)], so a
    // swapped entry would draw with another kind's shader.
    const char* fragments[] = {ShaderSources::plainFragment, ShaderSources::ballFragment,
                               ShaderSources::glassFragment, ShaderSources::vertexColorFragment};
    const char* names[] = {Shaders::Plain, Shaders::Ball, Shaders::Glass, Shaders::Vertex};
    for (size_t i = 0; i < programs.size(); ++i) {
        Program& p = programs[i];
        if (!p.program.Build(ShaderSources::sceneVertex, fragments[i], error)) {
            error = std::string(names[i]).append(" shader: ").append(error);
            return false;
        }
        p.mvp = p.program.Uniform("uMvp");
        p.model = p.program.Uniform("uModel");
        p.fog = p.program.Uniform("uFog");
        p.mark = p.program.Uniform("uMark");
        p.normalMatrix = p.program.Uniform("uNormalMatrix");
        p.viewDir = p.program.Uniform("uViewDir");
        p.color = p.program.Uniform("uColor");
        p.topColor = p.program.Uniform("uTopColor");
        p.leftColor = p.program.Uniform("uLeftColor");
        p.frontColor = p.program.Uniform("uFrontColor");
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
    // The camera's size is half the visible height: 5 in a 1600 x 800 window shows 10 units by 20.
    // A screen without height falls back to the camera's aspect, which avoids dividing by zero.
    const float halfHeight = camera.orthographicSize;
    const float halfWidth = halfHeight * (screen.y > 0.0f ? screen.x / screen.y : camera.aspect);
    // Left-handed: view z from near to far goes to clip z from -1 to 1 (GL's depth direction).
    const glm::mat4 projection = glm::orthoLH_NO(-halfWidth, halfWidth, -halfHeight, halfHeight,
                                                 camera.nearClip, camera.farClip);
    return projection * View(camera);
}

void GlRenderer::Render(Vec2 screen, const InputField* editing) {
    glViewport(0, 0, GLsizei(screen.x), GLsizei(screen.y));
    // glClear obeys the depth mask, so depth writes must be on for the depth buffer to be cleared.
    glDepthMask(GL_TRUE);
    Camera* camera = Camera::Main();
    const Color clear = camera ? camera->background : Color(0.9f, 0.9f, 0.95f, 1.0f);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (camera != nullptr && camera->Owner().ActiveInHierarchy() && screen.y > 0.0f) {
        DrawScene(*camera, screen);
    }
    ui->Render(screen, editing);
    // Done after drawing, because `items` points at cached meshes; the next Collect empties the
    // list before it is read again.
    if (++frames % sweepFrames == 0) {
        meshes.DropExpired();
    }
}

// A shader name that matches none of the three tested here is drawn as Plain.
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
    for (const auto& object : EngineCore::Get().AllObjects()) {
        const MeshRenderer* renderer = object->Get<MeshRenderer>();
        if (renderer == nullptr || !renderer->enabled) {
            continue;
        }
        const MeshFilter* filter = object->Get<MeshFilter>();
        const Material* material = renderer->DrawMaterial();
        if (filter == nullptr || !filter->mesh || material == nullptr ||
            !object->ActiveInHierarchy()) {
            continue;
        }
        const MeshCache::GpuMesh& gpu = meshes.Get(filter->mesh);
        if (gpu.indexCount == 0) {
            continue;
        }
        DrawItem item;
        item.material = material;
        // The address is kept for the whole frame, so the cache must leave its entries in place
        // while Get is called for later objects.
        item.mesh = &gpu;
        item.model = object->GetTransform().LocalToWorld();
        item.kind = KindOf(*material);
        item.queue = renderer->queue;
        // Glass is blended whatever its colours are, and vertex-coloured meshes count as opaque.
        // The rest go by the alpha of _Color: 0.5 is transparent, 1 is not.
        item.transparent = item.kind == Kind::Glass || (item.kind != Kind::VertexColor &&
                                                        material->GetColor("_Color").a < 1.0f);
        // Column 3 of the model matrix is the object's origin, so a mesh is sorted by that single
        // point. View z grows away from the camera.
        item.depth = (view * item.model[3]).z;
        item.order = order++;
        items.push_back(item);
    }
    // Within a queue, opaque items come first, then transparent ones from far to near, so that
    // each blends over what lies behind it: depth 8 is drawn before depth 3. The collecting order
    // settles ties, since std::sort alone does not keep equal items in order.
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

void GlRenderer::DrawScene(const Camera& camera, Vec2 screen) {
    Collect(View(camera));
    const glm::mat4 viewProjection = ViewProjection(camera, screen);
    const Vec3 viewDir =
        glm::normalize(camera.GetTransform().TransformDirection({0.0f, 0.0f, 1.0f}));
    glDisable(GL_CULL_FACE);
    glDepthFunc(GL_LEQUAL);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 drawn over 1 gives 0.5
    // + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const Vec2 fog{camera.fogTop, camera.fogBottom};
    // Fog needs its top above its bottom. Equal values turn it off, and background items are
    // passed such a pair, 0 and 0.
    const bool fogOn = fog.x > fog.y;
    for (const DrawItem& item : items) {
        const bool background = Background(item.queue);
        if (background) {
            glDisable(GL_DEPTH_TEST);
        } else {
            glEnable(GL_DEPTH_TEST);
        }
        // Transparent items are tested against depth but do not write it, so they cannot hide one
        // another. Background items do neither, and everything drawn later covers them. Opaque
        // items still write depth when fog blends them.
        glDepthMask(background || item.transparent ? GL_FALSE : GL_TRUE);
        // Fog fades opaque things too, by their alpha, into what is drawn behind them.
        if (item.transparent || (fogOn && !background)) {
            glEnable(GL_BLEND);
        } else {
            glDisable(GL_BLEND);
        }
        Draw(item, viewProjection, viewDir, background ? Vec2(0.0f) : fog);
    }
    // An index buffer bound later would otherwise be recorded in the last mesh's vertex array.
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

void GlRenderer::Draw(const DrawItem& item, const glm::mat4& viewProjection, Vec3 viewDir,
                      Vec2 fog) {
    const Program& p = programs[size_t(item.kind)];
    glUseProgram(p.program.Id());
    const glm::mat4 mvp = viewProjection * item.model;
    glUniformMatrix4fv(p.mvp, 1, GL_FALSE, glm::value_ptr(mvp));
    glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniform2f(p.fog, fog.x, fog.y);
    // The inverse transpose keeps normals at right angles to surfaces under uneven scaling: where
    // x is stretched by 2, the normal's x is halved.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform3f(p.viewDir, viewDir.x, viewDir.y, viewDir.z);
    const Material& m = *item.material;
    // Set for each item, with 0 when the material has no _Mark, because a program keeps its
    // uniform values from the previous draw.
    glUniform1f(p.mark, m.HasColor("_Mark") ? m.GetColor("_Mark").r : 0.0f);
    if (item.kind == Kind::Glass) {
        SetColor(p.topColor, m.GetColor("_TopColor"));
        SetColor(p.leftColor, m.GetColor("_LeftColor"));
        SetColor(p.frontColor, m.GetColor("_FrontColor"));
    } else {
        SetColor(p.color, m.GetColor("_Color"));
    }
    // The vertex array brings its index buffer along, so the nullptr below means offset 0 in that
    // buffer.
    glBindVertexArray(item.mesh->vertexArray);
    glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
}
