#pragma once
// The offscreen picture the 3D scene is drawn into, at the draw scale's share of the window,
// and the passes that put it on the window. FXAA smooths its edges, far cheaper than
// multisampling where fill rate is short. At full scale it is smoothed straight onto the
// window; scaled down, it is smoothed at its own size and then scaled up, so the dearer pass
// runs over the fewer pixels.
#include "desktop/GlProgram.h"
#include "desktop/GlState.h"
#include "platform/Math.h"

#include <memory>
#include <string>

class SceneTarget {
public:
    // Needs the GL context current; nullptr with the shader log in `error`.
    static std::unique_ptr<SceneTarget> Create(std::string& error);
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // Binds the picture at `width` x `height` (made again when the size changes) and clears it.
    void Begin(GlState& state, int width, int height, Color clear);
    // Puts the picture on the whole of the window's `width` x `height`. Returns the draw calls.
    int Compose(GlState& state, int width, int height);

private:
    // A colour texture with its framebuffer, and a depth buffer for the scene's own.
    struct Surface {
        GLuint framebuffer = 0;
        GLuint color = 0;
        GLuint depth = 0;
    };
    SceneTarget() = default;
    static void Make(Surface& surface, int width, int height, bool withDepth);
    static void Free(Surface& surface);
    void Pass(GlState& state, const GlProgram& program, GLuint source);

    GlProgram smooth;
    GlProgram copy;
    GLint texelLoc = -1;
    GLuint emptyArray = 0;
    Surface scene;
    Surface smoothed;
    int width = 0;
    int height = 0;
};
