/*
 * Holds the offscreen surface the scene is drawn into and runs the full-screen passes that carry
 * it to the window. Each frame calls Begin, then draws the scene, then calls Compose, which relies
 * on the size and colour texture Begin left. Surfaces are made only when needed, and because
 * making one binds GL objects directly, the GlState passed in is reset afterwards.
 */
#include "desktop/SceneTarget.h"

#include "desktop/ShaderSources.h"

std::unique_ptr<SceneTarget> SceneTarget::Create(std::string& error) {
    std::unique_ptr<SceneTarget> target(new SceneTarget());
    if (!target->smooth.Build(ShaderSources::composeVertex, ShaderSources::smoothFragment, error) ||
        !target->copy.Build(ShaderSources::composeVertex, ShaderSources::copyFragment, error)) {
        // Returning here destroys the half-built target, which is harmless: its GL names are still
        // zero, and GL ignores zero when deleting.
        error = "compose shader: " + error;
        return nullptr;
    }
    target->texelLoc = target->smooth.Uniform("uTexel");
    for (const GlProgram* p : {&target->smooth, &target->copy}) {
        glUseProgram(p->Id());
        // A sampler uniform belongs to its program and keeps its value, so setting unit 0 once is
        // enough; Pass binds its source to that unit.
        glUniform1i(p->Uniform("uScene"), 0);
    }
    // The full-screen triangle comes from gl_VertexID; GLES still wants an array bound.
    glGenVertexArrays(1, &target->emptyArray);
    return target;
}

SceneTarget::~SceneTarget() {
    Free(scene);
    Free(smoothed);
    glDeleteVertexArrays(1, &emptyArray);
}

void SceneTarget::Free(Surface& s) {
    glDeleteFramebuffers(1, &s.framebuffer);
    glDeleteTextures(1, &s.color);
    glDeleteRenderbuffers(1, &s.depth);
    // Zeroed names make a second Free harmless and let Compose see that `smoothed` has to be made.
    s = Surface{};
}

void SceneTarget::Make(Surface& s, int w, int h, bool withDepth) {
    Free(s);
    glGenTextures(1, &s.color);
    glBindTexture(GL_TEXTURE_2D, s.color);
    // Immutable storage cannot be resized, so a new size needs a new texture; hence the Free at
    // the top.
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, w, h);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &s.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, s.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.color, 0);
    if (withDepth) {
        glGenRenderbuffers(1, &s.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, s.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s.depth);
    }
}

void SceneTarget::Begin(GlState& state, int w, int h, Color clear) {
    if (w != width || h != height) {
        Make(scene, w, h, true);
        // The smoothed surface has the old size too. Compose makes it again if the scene is still
        // scaled.
        Free(smoothed);
        width = w;
        height = h;
        // Making them bound textures and framebuffers behind the state's back.
        state.Reset();
    }
    state.BindFramebuffer(scene.framebuffer);
    state.Viewport(w, h);
    // glClear obeys the depth mask, so with depth writes off the old depth values would stay.
    state.SetDepthWrite(true);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void SceneTarget::Pass(GlState& state, const GlProgram& program, GLuint source) {
    state.UseProgram(program.Id());
    state.BindTexture(GL_TEXTURE0, source);
    state.BindVertexArray(emptyArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

int SceneTarget::Compose(GlState& state, int w, int h) {
    state.SetDepthTest(false);
    state.SetBlend(GlState::Blend::Off);
    // glUniform2f writes to the program in use, so `smooth` must be current here; Pass then
    // selects the same one through the state.
    glUseProgram(smooth.Id());
    // The size of one scene pixel in texture coordinates, taken from the scene and not the window:
    // a 960 x 540 scene gives 1/960 and 1/540.
    glUniform2f(texelLoc, 1.0f / float(width), 1.0f / float(height));
    if (w == width && h == height) {
        state.BindFramebuffer(0);
        state.Viewport(w, h);
        Pass(state, smooth, scene.color);
        return 1;
    }
    if (smoothed.framebuffer == 0) {
        Make(smoothed, width, height, false);
        state.Reset();
        // Set again because the Reset above came after the first settings.
        state.SetDepthTest(false);
        state.SetBlend(GlState::Blend::Off);
    }
    state.BindFramebuffer(smoothed.framebuffer);
    state.Viewport(width, height);
    Pass(state, smooth, scene.color);
    state.BindFramebuffer(0);
    state.Viewport(w, h);
    Pass(state, copy, smoothed.color);
    return 2;
}
