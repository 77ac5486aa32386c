#pragma once
// Where the 3D scene is drawn and how it gets onto the window. Unsmoothed at full resolution it
// is drawn straight onto the window. Otherwise it goes into an offscreen picture (at the draw
// scale's share of the window) that one pass puts on the window: FXAA smooths its edges, far
// cheaper than multisampling where fill rate is short, or a plain copy scales it up.
// The passes' programs are built on first use, or ahead of it by `Prepare`, so that a start
// without them does not wait for their compiles.
#include "platform/Math.h"
#include "render/GlProgram.h"
#include "render/GlState.h"

#include <memory>
#include <string>

class SceneTarget {
public:
    // Needs the GL context current.
    static std::unique_ptr<SceneTarget> Create();
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // Binds where the scene goes and clears it: the window itself when `direct`, else the
    // picture at `width` x `height` (made again when the size changes).
    void Begin(GlState& state, bool direct, int width, int height, Color clear);
    // Puts the picture on the whole of the window's `width` x `height`, smoothed or copied; a
    // direct scene is there already. Returns the draw calls.
    int Compose(GlState& state, bool smooth, int width, int height);
    // Builds one pass program not built yet; false once both are there (or one failed).
    bool Prepare();

private:
    // A colour texture with its framebuffer, and a depth buffer for the scene's own.
    struct Surface {
        GLuint framebuffer = 0;
        GLuint color = 0;
        GLuint depth = 0;
    };
    struct Pass {
        GlProgram program;
        GLint texel = -1;
        bool built = false;
        bool failed = false;
    };
    SceneTarget() = default;
    static void Make(Surface& surface, int width, int height);
    static void Free(Surface& surface);
    // The pass's program, built now if need be; null (after one line on standard error) when
    // it does not build.
    const Pass* Ready(bool smooth);

    Pass smoothPass;
    Pass copyPass;
    GLuint emptyArray = 0;
    Surface scene;
    int width = 0;
    int height = 0;
    bool direct = false;
};
