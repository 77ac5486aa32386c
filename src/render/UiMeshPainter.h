#pragma once
// Draws the UI's mesh images: a lit mesh fitted into a window rectangle, depth-tested against
// itself only, in the middle of the UI pass.
#include "platform/Ui.h"
#include "render/GlProgram.h"
#include "render/GlState.h"
#include "render/MeshCache.h"
#include "render/SceneStream.h"

#include <memory>
#include <string>

class UiMeshPainter {
public:
    // Needs the GL context current for its whole life. The program is built on first use (most
    // screens show no mesh image) or ahead of it by `Prepare`.
    UiMeshPainter() = default;
    UiMeshPainter(const UiMeshPainter&) = delete;
    UiMeshPainter& operator=(const UiMeshPainter&) = delete;

    // Leaves depth testing on and blending off, through `state`. Returns the draw calls made.
    int Draw(GlState& state, const MeshImage& image, const RectTransform::ScreenRect& rect,
             Vec2 screen);
    // Builds the program if it is not yet; false when there was nothing to do.
    bool Prepare();

private:
    // The program built, or false after one line on standard error.
    bool Ready();

    GlProgram program;
    bool built = false;
    bool failed = false;
    GLint viewProjectionLoc = -1;
    GLint viewDirLoc = -1;
    GLint fogLoc = -1;
    MeshCache meshes;
    SceneStream stream;
};
