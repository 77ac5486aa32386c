/*
 * Each Render rebuilds the frame's vertices from the live canvas trees: DrawTree turns objects
 * into quads, AddQuad turns each quad into six vertices, and a mesh image notes the vertex count
 * at which it interrupts them. Order then sorts the quads between mesh images into runs, rewriting
 * `vertices` in place, so the upload has to come after it. One program draws every fill until the
 * three late ones are built by repeated calls to Prepare. All of them read glyphs from texture
 * unit 0 and sprites from unit 1.
 */
#include "render/UiRenderer.h"

#include "engine/EngineCore.h"
#include "platform/Time.h"
#include "render/ShaderSources.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>

namespace {
Vec2 Size(const RectTransform::ScreenRect& rect) {
    return rect.max - rect.min;
}
} // namespace

std::unique_ptr<UiRenderer> UiRenderer::Create(std::string& error) {
    std::unique_ptr<UiRenderer> ui(new UiRenderer());
    if (!ui->program.Build(ShaderSources::uiVertex, ShaderSources::uiFragment, error)) {
        error = "ui shader: " + error;
        return nullptr;
    }
    const GlProgram& p = ui->program;
    ui->screenLoc = p.Uniform("uScreen");
    // glUniform1i writes to the program in use, hence this call first. The program keeps its
    // sampler units, so they are set once here and not per frame.
    glUseProgram(p.Id());
    glUniform1i(p.Uniform("uGlyphs"), 0);
    glUniform1i(p.Uniform("uSprites"), 1);

    glGenVertexArrays(1, &ui->vertexArray);
    glGenBuffers(1, &ui->vertexBuffer);
    glBindVertexArray(ui->vertexArray);
    // The vertex array records the buffer bound at the time each attribute is set, so this must
    // come before the attributes below.
    glBindBuffer(GL_ARRAY_BUFFER, ui->vertexBuffer);
    auto attribute = [](GLuint location, GLint size, size_t offset) {
        FloatAttribute(location, size, sizeof(Vertex), offset);
    };
    attribute(0, 2, offsetof(Vertex, position));
    attribute(1, 2, offsetof(Vertex, uv));
    attribute(2, 2, offsetof(Vertex, local));
    attribute(3, 3, offsetof(Vertex, shape));
    attribute(4, 4, offsetof(Vertex, color));
    attribute(5, 1, offsetof(Vertex, kind));
    glBindVertexArray(0);
    ui->meshPainter = std::make_unique<UiMeshPainter>();
    // Room for the most runs a screen has, so that one shown late in a run grows nothing.
    ui->runs.reserve(64);
    return ui;
}

ProgramPrewarm::Draw UiRenderer::FirstDraw() const {
    // The component counts repeat the attributes set up in Create, in location order; a change to
    // Vertex has to be made in both places.
    return {program.Id(), {2, 2, 2, 3, 4, 1}, sizeof(Vertex), GlState::Blend::Premultiplied, false,
            false};
}

UiRenderer::~UiRenderer() {
    // Needs the GL context current. GL ignores the name 0, so an object that Create drops after a
    // failed shader build can be destroyed too.
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteBuffers(1, &vertexBuffer);
}

int UiRenderer::Render(GlState& state, Vec2 screen, const InputField* editingField) {
    screenSize = screen;
    editing = editingField;
    const uint64_t glyphs = texts.Atlas().Generation();
    const uint64_t pictures = sprites.Generation();
    Build();
    if (texts.Atlas().Generation() != glyphs || sprites.Generation() != pictures) {
        // An atlas started over or grew halfway: earlier quads point at what it no longer holds.
        Build();
    }
    texts.EndFrame();
    Order();
    // Taken once building is over, so that BeginQuads binds the atlas the final quads point into.
    spritesTexture = sprites.Texture();
    // Building may have uploaded glyphs or sprites, binding their textures.
    state.ForgetTextures();
    // Mesh images alone still go on: Order then leaves no runs, and the loop below draws just the
    // meshes.
    if (vertices.empty() && meshImages.empty()) {
        return 0;
    }
    state.BindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    // Giving the buffer new storage each frame lets the driver keep the old one for draws still
    // under way, without a wait.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STREAM_DRAW);
    int calls = 0;
    size_t run = 0;
    // Merges two lists that both ascend by vertex. With a mesh image at vertex 12 and runs [0, 6),
    // [6, 12) and [12, 30), the first two runs are drawn, then the mesh, then the third. Order
    // cuts its runs at each mesh image, so none reaches across one.
    for (const MeshAt& m : meshImages) {
        for (; run < runs.size() && runs[run].last <= m.vertex; ++run) {
            calls += DrawRun(state, runs[run]);
        }
        calls += meshPainter->Draw(state, *m.image, m.rect, screen);
    }
    for (; run < runs.size(); ++run) {
        calls += DrawRun(state, runs[run]);
    }
    return calls;
}

bool UiRenderer::Build(LateProgram& late, const char* fragment, const char* name) {
    if (late.tried) {
        return false;
    }
    // Asked for in one call and ended in the next, so that no frame waits for the GPU.
    if (!late.program.Linking()) {
        late.program.Link(ShaderSources::uiVertex, fragment);
        return true;
    }
    // Set before the outcome is known, so a program that fails is reported once and not tried
    // again. The call still returns true, as it did work.
    late.tried = true;
    std::string error;
    if (late.program.Build(ShaderSources::uiVertex, fragment, error)) {
        late.screen = late.program.Uniform("uScreen");
        glUseProgram(late.program.Id());
        glUniform1i(late.program.Uniform("uGlyphs"), 0);
        glUniform1i(late.program.Uniform("uSprites"), 1);
    } else {
        std::fprintf(stderr, "hueroll: ui %s shader: %s\n", name, error.c_str());
    }
    return true;
}

bool UiRenderer::Prepare() {
    // The `||` stops at the first builder that did something, so one call does one piece of work:
    // two calls for each fill in turn, then the mesh painter's program.
    return Build(fills[int(Fill::Flat)], ShaderSources::uiFlatFragment, "flat") ||
           Build(fills[int(Fill::Glyph)], ShaderSources::uiGlyphFragment, "glyph") ||
           Build(fills[int(Fill::Sprite)], ShaderSources::uiSpriteFragment, "sprite") ||
           meshPainter->Prepare();
}

// All three or none: one missing program keeps every quad on the shared one, as OrderStretch makes
// runs by fill only when each fill can be drawn.
bool UiRenderer::Split() const {
    return std::all_of(fills.begin(), fills.end(),
                       [](const LateProgram& late) { return late.program.Id() != 0; });
}

// Sets the whole state for every run, because a mesh image drawn in between leaves depth testing
// on, blending off and its own program in use. The program comes before glUniform2f, which writes
// to the one in use.
void UiRenderer::BeginQuads(GlState& state, const GlProgram& shader, GLint screen) {
    state.SetDepthTest(false);
    state.SetDepthWrite(false);
    state.SetBlend(GlState::Blend::Premultiplied);
    state.UseProgram(shader.Id());
    glUniform2f(screen, screenSize.x, screenSize.y);
    state.BindTexture(GL_TEXTURE0, texts.Atlas().Texture());
    state.BindTexture(GL_TEXTURE1, spritesTexture);
    state.BindVertexArray(vertexArray);
}

int UiRenderer::DrawRun(GlState& state, const Run& run) {
    if (run.fill < 0) {
        BeginQuads(state, program, screenLoc);
    } else {
        const LateProgram& late = fills[size_t(run.fill)];
        BeginQuads(state, late.program, late.screen);
    }
    glDrawArrays(GL_TRIANGLES, GLint(run.first), GLsizei(run.last - run.first));
    return 1;
}

// Cuts the vertices at each mesh image, so no quad moves from one side of it to the other. Two
// mesh images with no quad between them give an empty stretch, which OrderStretch skips.
void UiRenderer::Order() {
    runs.clear();
    size_t first = 0;
    for (const MeshAt& m : meshImages) {
        OrderStretch(first, m.vertex);
        first = m.vertex;
    }
    OrderStretch(first, vertices.size());
}

// Quads that cover no pixel in common may be drawn in either order. A layer draws its flat
// quads, then its glyphs, then its sprites, each fill in one run; a quad goes to the lowest layer
// that keeps it after every earlier quad it overlaps (the next layer up from one of a fill drawn
// after its own). Panels under their text and icons, the common case, share one layer.
void UiRenderer::Place(size_t first, size_t last) {
    placed.clear();
    // AddQuad appends six vertices per quad, so every stretch is a multiple of six long.
    for (size_t v = first; v < last; v += 6) {
        Placed q;
        q.fill = int(vertices[v].kind);
        q.quad = uint32_t(placed.size());
        // The upright box around the turned corners. For a rotated quad it is larger than the
        // quad, which may cost an extra layer but never a wrong order.
        q.min = q.max = vertices[v].position;
        for (size_t k = v + 1; k < v + 6; ++k) {
            q.min = glm::min(q.min, vertices[k].position);
            q.max = glm::max(q.max, vertices[k].position);
        }
        // Compares with every earlier quad of the stretch, so the cost grows with the square of
        // their number. The comparisons are strict: boxes that only share an edge do not overlap.
        for (const Placed& p : placed) {
            if (p.min.x < q.max.x && q.min.x < p.max.x && p.min.y < q.max.y && q.min.y < p.max.y) {
                // Example: a panel and the text on it both get layer 0, as flat draws before
                // glyph. A second panel over that text gets layer 1, since glyph is after flat,
                // and the text on that panel gets layer 1 too.
                q.layer = std::max(q.layer, p.layer + (p.fill > q.fill ? 1u : 0u));
            }
        }
        placed.push_back(q);
    }
    // std::sort is not stable, so the quad's place breaks the ties; overlapping quads of one layer
    // and fill thus keep their hierarchy order.
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        if (a.layer != b.layer) {
            return a.layer < b.layer;
        }
        return a.fill != b.fill ? a.fill < b.fill : a.quad < b.quad;
    });
}

void UiRenderer::OrderStretch(size_t first, size_t last) {
    if (last <= first) {
        return;
    }
    if (!Split()) {
        runs.push_back({first, last, -1});
        return;
    }
    Place(first, last);
    ordered.clear();
    // Keeps the first run of this stretch from joining the last one of the stretch before, which
    // would carry quads across a mesh image.
    const size_t earlierRuns = runs.size();
    // Example: a stretch from vertex 12 with a flat, a glyph and a flat quad, none overlapping,
    // becomes a flat run [12, 24) and a glyph run [24, 30).
    for (const Placed& q : placed) {
        const auto from = vertices.begin() + std::ptrdiff_t(first + 6 * size_t(q.quad));
        ordered.insert(ordered.end(), from, from + 6);
        const size_t end = first + ordered.size();
        if (runs.size() > earlierRuns && runs.back().fill == q.fill) {
            runs.back().last = end;
        } else {
            runs.push_back({end - 6, end, q.fill});
        }
    }
    // Written back only when all quads are copied out, as writing in place would overwrite some
    // not yet read. The stretch keeps its bounds, so the vertex noted for each mesh image stays
    // right.
    std::copy(ordered.begin(), ordered.end(), vertices.begin() + std::ptrdiff_t(first));
}

// Starts from empty lists, so Render can run it twice in one frame. Clearing keeps the vectors'
// storage for the next frame.
void UiRenderer::Build() {
    vertices.clear();
    meshImages.clear();
    CollectCanvases();
    for (const Canvas* canvas : canvases) {
        DrawTree(canvas->Owner(), *canvas, Vec2(1.0f));
    }
}

void UiRenderer::CollectCanvases() {
    canvases.clear();
    for (const Canvas* canvas : EngineCore::Get().Canvases()) {
        const SceneObject& object = canvas->Owner();
        // A canvas inside another is a root of its own, drawn in its own sort order.
        if (object.Get<Canvas>() == canvas && object.ActiveInHierarchy()) {
            canvases.push_back(canvas);
        }
    }
    // Insertion sort: stable (creation order among equal sort orders) and allocation-free.
    for (size_t i = 1; i < canvases.size(); ++i) {
        const Canvas* c = canvases[i];
        size_t j = i;
        for (; j > 0 && canvases[j - 1]->sortOrder > c->sortOrder; --j) {
            canvases[j] = canvases[j - 1];
        }
        canvases[j] = c;
    }
}

void UiRenderer::DrawTree(const SceneObject& node, const Canvas& canvas, Vec2 scale) {
    if (!node.ActiveSelf()) {
        return;
    }
    const bool isRoot = &node == &canvas.Owner();
    // Its subtree has its own entry in `canvases`; going on here would draw it twice.
    if (!isRoot && node.Get<Canvas>() != nullptr) {
        return;
    }
    // Scales compound through rectangles only, as the layout does.
    if (const RectTransform* rt = isRoot ? nullptr : node.Get<RectTransform>()) {
        const Vec3 local = node.GetTransform().LocalScale();
        // `scale` is this call's copy, so it reaches the children but not the siblings.
        scale *= Vec2(local.x, local.y);
        const RectTransform::ScreenRect rect = rt->Layout(screenSize);
        const float canvasScale = canvas.ScaleFactor(screenSize);
        if (const Image* image = node.Get<Image>()) {
            // An image needs the full factor from canvas units to pixels for its border and
            // radius. DrawText takes the two factors apart, to lay out at one and stretch by the
            // other.
            DrawImage(*image, rect, scale * canvasScale);
        }
        if (const Text* text = node.Get<Text>(); text && text->enabled) {
            DrawText(text->text, text->fontSize, text->bold, text->align, text->color, rect,
                     canvasScale, scale);
        }
        if (const InputField* field = node.Get<InputField>()) {
            DrawInputField(*field, rect, scale);
        }
        if (const MeshImage* mesh = node.Get<MeshImage>()) {
            // The count at this point puts the mesh over the object's own image and text and under
            // its children.
            meshImages.push_back({vertices.size(), mesh, rect});
        }
    }
    for (const Transform* child : node.GetTransform().Children()) {
        DrawTree(child->Owner(), canvas, scale);
    }
}

void UiRenderer::DrawImage(const Image& image, const RectTransform::ScreenRect& rect, Vec2 unit) {
    if (!image.enabled || image.color.a <= 0.0f || image.FillAmount() <= 0.0f) {
        return;
    }
    const Vec2 size = Size(rect);
    const float fill = image.FillAmount();
    Quad quad;
    quad.min = rect.min;
    // A fill cuts the quad from the right: a 200 pixel wide image at 0.25 is drawn 50 wide.
    quad.max = {rect.min.x + size.x * fill, rect.max.y};
    quad.angle = rect.angle;
    quad.pivot = rect.pivot;
    quad.color = image.color;
    // The whole rectangle even when the quad is cut, so a partial fill keeps the corners of the
    // full shape.
    quad.shapeSize = size;
    const SpriteCache::Region* region = image.sprite.empty() ? nullptr : sprites.Find(image.sprite);
    if (region != nullptr && image.border > 0.0f && region->border > 0.0f) {
        DrawSliced(image, *region, rect, image.border * std::min(unit.x, unit.y));
        return;
    }
    if (region != nullptr) {
        quad.fill = Fill::Sprite;
        quad.uvMin = {region->u0, region->v0};
        // Cut by the same share as the quad, so a fill uncovers the picture and does not squeeze
        // it.
        quad.uvMax = {region->u0 + (region->u1 - region->u0) * fill, region->v1};
    } else if (image.cornerRadius > 0.0f) {
        // At most half the shorter side: a radius of 30 pixels on a 40 x 100 rectangle becomes 20.
        quad.radius = std::min(image.cornerRadius * std::min(unit.x, unit.y),
                               0.5f * std::min(size.x, size.y));
    }
    AddQuad(quad);
}

// Nine quads (eight without the middle) on a 4 x 4 grid of window and texture coordinates; a
// frame's empty middle then costs no pixels at all.
void UiRenderer::DrawSliced(const Image& image, const SpriteCache::Region& region,
                            const RectTransform::ScreenRect& rect, float border) {
    const Vec2 size = Size(rect);
    // Capped so the grid lines never cross. A border of 20 on a 30 pixel high rectangle becomes
    // 15, which leaves the middle row no height, and AddQuad drops it.
    const float b = std::min(border, 0.5f * std::min(size.x, size.y));
    const float xs[4] = {rect.min.x, rect.min.x + b, rect.max.x - b, rect.max.x};
    const float ys[4] = {rect.min.y, rect.min.y + b, rect.max.y - b, rect.max.y};
    const float us[4] = {region.u0, region.u0 + region.border, region.u1 - region.border,
                         region.u1};
    // Window y counts up from the bottom, texture v down from the picture's top row.
    const float vs[4] = {region.v1, region.v1 - region.border, region.v0 + region.border,
                         region.v0};
    Quad quad;
    quad.angle = rect.angle;
    quad.pivot = rect.pivot;
    quad.color = image.color;
    quad.fill = Fill::Sprite;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1 && !image.fillCenter) {
                continue;
            }
            quad.min = {xs[column], ys[row]};
            quad.max = {xs[column + 1], ys[row + 1]};
            // `uvMin` holds the v of the quad's top edge, which is the next line up: the bottom
            // row, 0, runs from vs[1] at its top to vs[0] at its bottom.
            quad.uvMin = {us[column], vs[row + 1]};
            quad.uvMax = {us[column + 1], vs[row]};
            AddQuad(quad);
        }
    }
}

void UiRenderer::DrawText(std::string_view text, float fontSize, bool bold, TextAlign align,
                          Color color, const RectTransform::ScreenRect& rect, float canvasScale,
                          Vec2 scale) {
    // The scale divides the wrap width below, so zero must not get past here.
    if (color.a <= 0.0f || scale.x <= 0.0f || scale.y <= 0.0f) {
        return;
    }
    // Laid out at the canvas size; the object's own scale (animations) only stretches it.
    const float pixelSize = fontSize * canvasScale;
    TextCache::Key key;
    key.text = text;
    key.pixelSize = std::max(1, int(std::lround(pixelSize)));
    key.bold = bold;
    // The width before the object's own scale: 300 pixels at scale 1.5 wrap at 200. A scale
    // animation thus keeps its line breaks and its cache key.
    key.wrapWidth = std::max(0, int(std::lround(Size(rect).x / scale.x)));
    key.align = align;
    const TextCache::Layout* layout = texts.Get(key);
    if (layout == nullptr) {
        return;
    }
    // Makes up for rounding the size in the key: a font size of 13 at canvas scale 1.25 is 16.25,
    // laid out at 16 and stretched by 1.015625.
    const Vec2 stretch = scale * (pixelSize / float(key.pixelSize));
    const Vec2 size = Vec2(float(layout->width), float(layout->height)) * stretch;
    const Vec2 centre = (rect.min + rect.max) * 0.5f;
    float left = centre.x - size.x * 0.5f;
    if (align == TextAlign::Left) {
        left = rect.min.x;
    } else if (align == TextAlign::Right) {
        left = rect.max.x - size.x;
    }
    // Whole pixels keep unscaled glyphs sharp.
    const Vec2 origin(std::round(left), std::round(centre.y - size.y * 0.5f) + size.y);
    const Vec2 texel(1.0f / float(texts.Atlas().Width()), 1.0f / float(texts.Atlas().Height()));
    Quad quad;
    quad.angle = rect.angle;
    quad.pivot = rect.pivot;
    quad.color = color;
    quad.fill = Fill::Glyph;
    for (const TextCache::Placed& g : layout->glyphs) {
        // Glyph y counts down from the top of the text and window y counts up, so the glyph's
        // lower edge gives the quad's minimum.
        quad.min = {origin.x + g.x * stretch.x, origin.y - (g.y + g.height) * stretch.y};
        quad.max = {origin.x + (g.x + g.width) * stretch.x, origin.y - g.y * stretch.y};
        quad.uvMin = Vec2(float(g.atlasX), float(g.atlasY)) * texel;
        quad.uvMax = Vec2(float(g.atlasX) + g.width, float(g.atlasY) + g.height) * texel;
        AddQuad(quad);
    }
}

void UiRenderer::DrawInputField(const InputField& field, const RectTransform::ScreenRect& rect,
                                Vec2 scale) {
    const bool empty = field.text.empty();
    const Color ink{0.22f, 0.22f, 0.28f, empty ? 0.45f : 1.0f};
    // Half the field's height, divided by the scale that DrawText multiplies in again: a 60 pixel
    // field at scale 1.5 asks for 20 and shows 30. The rectangle is already in window pixels,
    // hence the canvas scale of 1 passed below.
    const float fontSize = 0.5f * Size(rect).y / std::max(scale.y, 1e-3f);
    std::string_view shown = empty ? std::string_view(field.placeholder) : field.text;
    // The caret shows for the first half of each second. In an empty field it takes the
    // placeholder's place, still in the faint ink. `caretText` is a member, so its storage is
    // reused and outlives the view in `shown`.
    if (&field == editing && std::fmod(Time::RealTimeSinceStartup(), 1.0) < 0.5) {
        caretText.assign(field.text);
        caretText.push_back('|');
        shown = caretText;
    }
    DrawText(shown, fontSize, false, TextAlign::Center, ink, rect, 1.0f, scale);
}

void UiRenderer::AddQuad(const Quad& quad) {
    const Vec2 size = quad.max - quad.min;
    // Drops quads without area, among them the collapsed middle parts from DrawSliced.
    if (size.x <= 0.0f || size.y <= 0.0f) {
        return;
    }
    const float radians = glm::radians(quad.angle);
    const Vec2 turn(std::cos(radians), std::sin(radians));
    const Vec3 shape(quad.shapeSize.x > 0.0f ? quad.shapeSize : size, quad.radius);
    const float kind = float(int(quad.fill));
    auto corner = [&](float cx, float cy) {
        // Measured from the lower left before turning. Fills cut from the right, so this is also
        // the position within the full rectangle given in `shape`.
        const Vec2 local = Vec2(cx, cy) * size;
        const Vec2 p = quad.min + local - quad.pivot;
        // Turns counter-clockwise, as y counts up: at 90 degrees a corner 10 pixels right of the
        // pivot lands 10 above it.
        const Vec2 turned(p.x * turn.x - p.y * turn.y, p.x * turn.y + p.y * turn.x);
        const Vec2 uv(quad.uvMin.x + (quad.uvMax.x - quad.uvMin.x) * cx,
                      quad.uvMax.y + (quad.uvMin.y - quad.uvMax.y) * cy);
        return Vertex{turned + quad.pivot, uv, local, shape, quad.color, kind};
    };
    const Vertex a = corner(0.0f, 0.0f);
    const Vertex b = corner(1.0f, 0.0f);
    const Vertex c = corner(0.0f, 1.0f);
    const Vertex d = corner(1.0f, 1.0f);
    // Two triangles with the same winding that share the edge b-c. Place and OrderStretch count on
    // exactly six vertices per quad.
    vertices.insert(vertices.end(), {a, b, c, c, b, d});
}
