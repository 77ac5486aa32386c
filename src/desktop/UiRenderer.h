#pragma once
// Draws the screen-space canvases over the 3D scene: images (sprites or rounded rectangles,
// with the horizontal fill), texts and input fields, each canvas tree depth-first in hierarchy
// order, canvases by sort order.
#include "desktop/GlProgram.h"
#include "desktop/SpriteCache.h"
#include "desktop/TextCache.h"
#include "desktop/UiMeshPainter.h"
#include "platform/Ui.h"

#include <memory>
#include <string>
#include <vector>

class UiRenderer {
public:
    // Needs the GL context current; nullptr with the shader log in `error`.
    static std::unique_ptr<UiRenderer> Create(std::string& error);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // `screen`: drawable pixels; `editing`: the input field taking keys, if any (gets a caret).
    void Render(Vec2 screen, const InputField* editing);

private:
    UiRenderer() = default;
    struct Quad {
        RectTransform::ScreenRect rect;
        Color color{1.0f};
        GLuint texture = 0;
        float fill = 1.0f;
        // Corner rounding in pixels.
        float radius = 0.0f;
    };
    void CollectCanvases();
    void DrawTree(const SceneObject& node, const Canvas& canvas, Vec2 scale);
    void DrawImage(const Image& image, const RectTransform::ScreenRect& rect, Vec2 unit);
    void DrawText(std::string_view text, float fontSize, bool bold, TextAlign align, Color color,
                  const RectTransform::ScreenRect& rect, float canvasScale, Vec2 scale);
    void DrawInputField(const InputField& field, const RectTransform::ScreenRect& rect, Vec2 scale);
    void DrawQuad(const Quad& quad);
    // The quad pass's GL state, set at the start and again after a mesh image.
    void BeginQuads();

    GlProgram program;
    GLuint cornerBuffer = 0;
    GLuint cornerArray = 0;
    GLint screenLoc = -1;
    GLint rectMinLoc = -1;
    GLint rectSizeLoc = -1;
    GLint pivotLoc = -1;
    GLint rotationLoc = -1;
    GLint fillLoc = -1;
    GLint texturedLoc = -1;
    GLint colorLoc = -1;
    GLint radiusLoc = -1;
    SpriteCache sprites;
    TextCache texts;
    std::unique_ptr<UiMeshPainter> meshPainter;
    std::vector<const Canvas*> canvases;
    std::string caretText;
    Vec2 screenSize{1.0f};
    const InputField* editing = nullptr;
};
