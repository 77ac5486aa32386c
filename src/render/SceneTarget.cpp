/*
 * Begin points a frame's scene at the window or at an offscreen picture, and Compose then draws
 * that picture over the window with one of two shader passes. Compose relies on the flag and size
 * that Begin stored, so Begin comes first. Prepare can build the passes ahead; Compose builds the
 * one it needs if that has not happened.
 */
#include "render/SceneTarget.h"

#include "render/ShaderSources.h"

#include <cstdio>

namespace {
const char* Fragment(bool smooth) {
    return smooth ? ShaderSources::smoothFragment : ShaderSources::copyFragment;
}
} // namespace

std::unique_ptr<SceneTarget> SceneTarget::Create() {
    std::unique_ptr<SceneTarget> target(new SceneTarget());
    // The full-screen triangle comes from gl_VertexID; GLES still wants an array bound.
    glGenVertexArrays(1, &target->emptyArray);
    return target;
}

SceneTarget::~SceneTarget() {
    Free(scene);
    glDeleteVertexArrays(1, &emptyArray);
}

// GL ignores the name 0 on deletion, so an empty surface can be freed too.
void SceneTarget::Free(Surface& s) {
    glDeleteFramebuffers(1, &s.framebuffer);
    glDeleteTextures(1, &s.color);
    glDeleteRenderbuffers(1, &s.depth);
    s = Surface{};
}

void SceneTarget::Make(Surface& s, int w, int h) {
    Free(s);
    glGenTextures(1, &s.color);
    glBindTexture(GL_TEXTURE_2D, s.color);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, w, h);
    // The smoothing shader samples half a texel off centre, where four texels meet, and linear
    // filtering averages them in one lookup.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &s.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, s.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.color, 0);
    glGenRenderbuffers(1, &s.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, s.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s.depth);
}

const SceneTarget::Pass* SceneTarget::Ready(bool smooth) {
    Pass& pass = smooth ? smoothPass : copyPass;
    // Success and failure are both remembered, so a shader that does not build is tried and
    // reported just once.
    if (!pass.built && !pass.failed) {
        std::string error;
        if (pass.program.Build(ShaderSources::composeVertex, Fragment(smooth), error)) {
            pass.built = true;
            pass.texel = pass.program.Uniform("uTexel");
            glUseProgram(pass.program.Id());
            glUniform1i(pass.program.Uniform("uScene"), 0);
        } else {
            pass.failed = true;
            std::fprintf(stderr, "hueroll: compose shader: %s\n", error.c_str());
        }
    }
    return pass.built ? &pass : nullptr;
}

// Smoothing goes first; the copy program is not started until the smoothing one is built or has
// failed.
bool SceneTarget::Prepare() {
    for (const bool smooth : {true, false}) {
        Pass& pass = smooth ? smoothPass : copyPass;
        if (pass.built || pass.failed) {
            continue;
        }
        // Asked for in one frame and ended in the next, so that no frame waits for the GPU.
        if (!pass.program.Linking()) {
            pass.program.Link(ShaderSources::composeVertex, Fragment(smooth));
        } else {
            // Built behind the state's back: the program it remembers is no longer current.
            Ready(smooth);
        }
        return true;
    }
    return false;
}

void SceneTarget::Begin(GlState& state, bool toWindow, int w, int h, Color clear) {
    direct = toWindow;
    if (direct) {
        // The window is the picture: no offscreen copy is kept.
        if (scene.framebuffer != 0) {
            Free(scene);
            // With the old size kept, a later offscreen frame of that size would skip Make and
            // bind framebuffer 0.
            width = 0;
            height = 0;
        }
        state.BindFramebuffer(0);
    } else {
        if (w != width || h != height) {
            Make(scene, w, h);
            width = w;
            height = h;
            // Making them bound a texture and a framebuffer behind the state's back.
            state.Reset();
        }
        state.BindFramebuffer(scene.framebuffer);
    }
    state.Viewport(w, h);
    // The depth mask applies to glClear too: with writes off, the old depth would stay.
    state.SetDepthWrite(true);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

int SceneTarget::Compose(GlState& state, bool smooth, int w, int h) {
    if (direct) {
        return 0;
    }
    const Pass* pass = Ready(smooth);
    if (pass == nullptr) {
        return 0;
    }
    state.SetDepthTest(false);
    state.SetBlend(GlState::Blend::Off);
    state.UseProgram(pass->program.Id());
    // A texel of the picture, not the window: a picture 960 wide gives 1/960 even on a window 1920
    // wide.
    glUniform2f(pass->texel, 1.0f / float(width), 1.0f / float(height));
    // The picture must stop being the draw target before it is sampled; doing both at once is
    // undefined.
    state.BindFramebuffer(0);
    state.Viewport(w, h);
    state.BindTexture(GL_TEXTURE0, scene.color);
    state.BindVertexArray(emptyArray);
    // Vertex ids 0, 1 and 2 become the clip-space corners (-1, -1), (3, -1) and (-1, 3).
    glDrawArrays(GL_TRIANGLES, 0, 3);
    return 1;
}
