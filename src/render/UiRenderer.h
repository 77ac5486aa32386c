#pragma once
// Draws the screen-space canvases over the 3D scene: images (sprites or rounded rectangles,
// with the horizontal fill), texts and input fields, each canvas tree depth-first in hierarchy
// order, canvases by sort order. Every quad of the frame goes into one vertex buffer and out in
// one draw (split around mesh images): sprites come from one atlas, glyphs from another, flat
// quads need neither. Once the programs behind the first frames are built, each fill draws with
// a program of its own, and the quads are put in as few runs of one fill as the overlaps allow.
#include "platform/Ui.h"
#include "render/GlProgram.h"
#include "render/GlState.h"
#include "render/ProgramPrewarm.h"
#include "render/SpriteCache.h"
#include "render/TextCache.h"
#include "render/UiMeshPainter.h"

#include <array>
#include <cstdint>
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
    // Returns the number of draw calls made.
    int Render(GlState& state, Vec2 screen, const InputField* editing);
    // Builds a program the UI has not needed yet; false once there is none left.
    bool Prepare();
    // The draw the first frames make with the UI's own program, for ProgramPrewarm.
    ProgramPrewarm::Draw FirstDraw() const;

private:
    UiRenderer() = default;
    enum class Fill { Flat = 0, Glyph = 1, Sprite = 2 };
    struct Vertex {
        Vec2 position;
        Vec2 uv;
        Vec2 local;
        Vec3 shape;
        Color color;
        float kind = 0.0f;
    };
    // A rectangle to draw: `min`..`max` in window pixels, turned by `angle` degrees about
    // `pivot`; `uvMin`..`uvMax` the texture part (v from the top); `radius` rounds its corners.
    struct Quad {
        Vec2 min{0.0f};
        Vec2 max{0.0f};
        float angle = 0.0f;
        Vec2 pivot{0.0f};
        Vec2 uvMin{0.0f};
        Vec2 uvMax{0.0f};
        Color color{1.0f};
        Fill fill = Fill::Flat;
        float radius = 0.0f;
        // The rectangle the corners round, when a fill draws only part of it.
        Vec2 shapeSize{0.0f};
    };
    void CollectCanvases();
    void Build();
    void DrawTree(const SceneObject& node, const Canvas& canvas, Vec2 scale);
    void DrawImage(const Image& image, const RectTransform::ScreenRect& rect, Vec2 unit);
    void DrawSliced(const Image& image, const SpriteCache::Region& region,
                    const RectTransform::ScreenRect& rect, float border);
    void DrawText(std::string_view text, float fontSize, bool bold, TextAlign align, Color color,
                  const RectTransform::ScreenRect& rect, float canvasScale, Vec2 scale);
    void DrawInputField(const InputField& field, const RectTransform::ScreenRect& rect, Vec2 scale);
    void AddQuad(const Quad& quad);
    // A program built behind the first frames, with where its window size goes.
    struct LateProgram {
        GlProgram program;
        GLint screen = -1;
        bool tried = false;
    };
    // Builds `late` from `fragment` if not tried yet, over two calls (the first asks, the second
    // waits); true if it did some of it now.
    static bool Build(LateProgram& late, const char* fragment, const char* name);
    // Every fill's own program is there.
    bool Split() const;
    // Quads [first, last) (vertices) of one fill drawn in one call; `fill` -1: every fill, by the
    // first frames' program.
    struct Run {
        size_t first = 0;
        size_t last = 0;
        int fill = -1;
    };
    // Puts each stretch of quads between mesh images in the order it is drawn in, and notes its
    // runs.
    void Order();
    void OrderStretch(size_t first, size_t last);
    // Fills `placed` with the quads of [first, last) (vertices), in the order they are drawn in.
    void Place(size_t first, size_t last);
    // The quad pass's GL state for `shader`.
    void BeginQuads(GlState& state, const GlProgram& shader, GLint screen);
    int DrawRun(GlState& state, const Run& run);

    // A mesh image, drawn between the quads before it and those after it.
    struct MeshAt {
        size_t vertex = 0;
        const MeshImage* image = nullptr;
        RectTransform::ScreenRect rect;
    };

    // A quad while the runs are worked out: its layer (runs of later layers draw later), fill,
    // place in its stretch and the box it covers.
    struct Placed {
        uint32_t layer = 0;
        int fill = 0;
        uint32_t quad = 0;
        Vec2 min{0.0f};
        Vec2 max{0.0f};
    };

    // Draws everything until the late programs are there.
    GlProgram program;
    GLint screenLoc = -1;
    // By Fill.
    std::array<LateProgram, 3> fills;
    std::vector<Run> runs;
    std::vector<Placed> placed;
    std::vector<Vertex> ordered;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    SpriteCache sprites;
    TextCache texts;
    std::vector<const Canvas*> canvases;
    std::vector<Vertex> vertices;
    std::vector<MeshAt> meshImages;
    std::unique_ptr<UiMeshPainter> meshPainter;
    std::string caretText;
    Vec2 screenSize{1.0f};
    GLuint spritesTexture = 0;
    const InputField* editing = nullptr;
};
