#pragma once
// Draws the UI's mesh images: a lit mesh fitted into a window rectangle, depth-tested against
// itself only, in the middle of the UI pass.
#include "desktop/GlProgram.h"
#include "desktop/GlState.h"
#include "desktop/MeshCache.h"
#include "desktop/SceneStream.h"
#include "platform/Ui.h"

#include <memory>
#include <string>

class UiMeshPainter {
public:
    // Needs the GL context current; nullptr with the shader log in `error`.
    static std::unique_ptr<UiMeshPainter> Create(std::string& error);
    UiMeshPainter(const UiMeshPainter&) = delete;
    UiMeshPainter& operator=(const UiMeshPainter&) = delete;

    // Leaves depth testing on and blending off, through `state`. Returns the draw calls made.
    int Draw(GlState& state, const MeshImage& image, const RectTransform::ScreenRect& rect,
             Vec2 screen);

private:
    UiMeshPainter() = default;
    GlProgram program;
    GLint viewProjectionLoc = -1;
    GLint viewDirLoc = -1;
    GLint fogLoc = -1;
    MeshCache meshes;
    SceneStream stream;
};
