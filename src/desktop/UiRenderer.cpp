/*
 * Draws the UI as a series of quads that share one shader program and one unit-square vertex
 * array. Render gathers the active canvases in sort order, and DrawTree walks each one, passing
 * accumulated scale down and handing components to DrawImage, DrawText, DrawInputField or the mesh
 * painter. The first three end in DrawQuad, which relies on the program and vertex array bound by
 * BeginQuads. There is no depth test between quads, so later ones cover earlier ones.
 */
#include "desktop/UiRenderer.h"

#include "desktop/ShaderSources.h"
#include "engine/EngineCore.h"
#include "platform/Time.h"

#include <algorithm>
#include <cmath>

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
    ui->rectMinLoc = p.Uniform("uRectMin");
    ui->rectSizeLoc = p.Uniform("uRectSize");
    ui->pivotLoc = p.Uniform("uPivot");
    ui->rotationLoc = p.Uniform("uRotation");
    ui->fillLoc = p.Uniform("uFill");
    ui->texturedLoc = p.Uniform("uTextured");
    ui->colorLoc = p.Uniform("uColor");
    ui->radiusLoc = p.Uniform("uRadius");
    // glUniform1i writes to the program in use. The sampler stays on unit 0, which is why
    // BeginQuads selects that unit.
    glUseProgram(p.Id());
    glUniform1i(p.Uniform("uTexture"), 0);

    // The corners are ordered for a four-vertex triangle strip: two along one edge, then two along
    // the opposite one.
    const float corners[] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};
    glGenVertexArrays(1, &ui->cornerArray);
    glGenBuffers(1, &ui->cornerBuffer);
    glBindVertexArray(ui->cornerArray);
    glBindBuffer(GL_ARRAY_BUFFER, ui->cornerBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
    ui->meshPainter = UiMeshPainter::Create(error);
    if (!ui->meshPainter) {
        return nullptr;
    }
    return ui;
}

// Also runs when Create gives up early; GL ignores the zero names of objects not yet generated.
UiRenderer::~UiRenderer() {
    glDeleteVertexArrays(1, &cornerArray);
    glDeleteBuffers(1, &cornerBuffer);
}

void UiRenderer::Render(Vec2 screen, const InputField* editingField) {
    screenSize = screen;
    editing = editingField;
    CollectCanvases();
    BeginQuads();
    // Set once per frame after BeginQuads has made the program current. The program keeps the
    // value even while a mesh image uses another one.
    glUniform2f(screenLoc, screen.x, screen.y);
    for (const Canvas* canvas : canvases) {
        DrawTree(canvas->Owner(), *canvas, Vec2(1.0f));
    }
    glBindVertexArray(0);
    texts.EndFrame();
}

void UiRenderer::BeginQuads() {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // The source factor is ONE because the textures already have their colour multiplied by alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program.Id());
    glBindVertexArray(cornerArray);
    glActiveTexture(GL_TEXTURE0);
}

void UiRenderer::CollectCanvases() {
    canvases.clear();
    for (const auto& object : EngineCore::Get().AllObjects()) {
        const Canvas* canvas = object->Get<Canvas>();
        // A canvas inside another is a root of its own, drawn in its own sort order.
        if (canvas != nullptr && object->ActiveInHierarchy()) {
            canvases.push_back(canvas);
        }
    }
    // Insertion sort: stable (creation order among equal sort orders) and allocation-free.
    for (size_t i = 1; i < canvases.size(); ++i) {
        const Canvas* c = canvases[i];
        size_t j = i;
        // The strict comparison keeps equal canvases in place: sort orders 2, 0, 2, 1 become 0, 1,
        // 2, 2 with the two 2s in their original order.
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
    // CollectCanvases lists a nested canvas separately, so descending into it here would draw it
    // twice.
    if (!isRoot && node.Get<Canvas>() != nullptr) {
        return;
    }
    // Scales compound through rectangles only, as the layout does.
    if (const RectTransform* rt = isRoot ? nullptr : node.Get<RectTransform>()) {
        const Vec3 local = node.GetTransform().LocalScale();
        scale *= Vec2(local.x, local.y);
        const RectTransform::ScreenRect rect = rt->Layout(screenSize);
        const float canvasScale = canvas.ScaleFactor(screenSize);
        if (const Image* image = node.Get<Image>()) {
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
            meshPainter->Draw(*mesh, rect, screenSize);
            // The mesh painter leaves depth testing on and blending off, which would spoil the
            // quads that follow.
            BeginQuads();
        }
    }
    // Children come after their parent's own components and so appear on top. The scale is passed
    // by value: a 0.5 child of a 0.5 parent gets 0.25, and its siblings are unaffected.
    for (const Transform* child : node.GetTransform().Children()) {
        DrawTree(child->Owner(), canvas, scale);
    }
}

void UiRenderer::DrawImage(const Image& image, const RectTransform::ScreenRect& rect, Vec2 unit) {
    if (!image.enabled || image.color.a <= 0.0f || image.FillAmount() <= 0.0f) {
        return;
    }
    Quad quad;
    quad.rect = rect;
    quad.color = image.color;
    quad.fill = image.FillAmount();
    quad.texture = image.sprite.empty() ? 0 : sprites.Texture(image.sprite);
    // An unknown sprite name also gives texture 0 and is drawn as a plain rectangle. The radius is
    // capped at half the shorter side, so 30 pixels on a 40 by 100 rectangle becomes 20.
    if (quad.texture == 0 && image.cornerRadius > 0.0f) {
        const Vec2 size = Size(rect);
        quad.radius = std::min(image.cornerRadius * std::min(unit.x, unit.y),
                               0.5f * std::min(size.x, size.y));
    }
    DrawQuad(quad);
}

void UiRenderer::DrawText(std::string_view text, float fontSize, bool bold, TextAlign align,
                          Color color, const RectTransform::ScreenRect& rect, float canvasScale,
                          Vec2 scale) {
    // Besides skipping invisible text, this keeps the division by scale.x below from dividing by
    // zero.
    if (color.a <= 0.0f || scale.x <= 0.0f || scale.y <= 0.0f) {
        return;
    }
    // Rendered at the canvas size; the object's own scale (animations) only stretches the quad.
    const float pixelSize = fontSize * canvasScale;
    TextCache::Key key;
    key.text = text;
    // Textures exist at whole sizes only, and the quad makes up the difference: 20.4 is rendered
    // at 20 and stretched by 1.02.
    key.pixelSize = std::max(1, int(std::lround(pixelSize)));
    key.bold = bold;
    // The wrap width is taken before the object's scale, since the quad is stretched afterwards:
    // 300 pixels at scale 1.5 wrap at 200, so scaling does not reflow the lines.
    key.wrapWidth = std::max(0, int(std::lround(Size(rect).x / scale.x)));
    key.align = align;
    const TextCache::Rendered* rendered = texts.Get(key);
    if (rendered == nullptr) {
        return;
    }
    const Vec2 size = Vec2(float(rendered->width), float(rendered->height)) *
                      (pixelSize / float(key.pixelSize)) * scale;
    const Vec2 centre = (rect.min + rect.max) * 0.5f;
    float left = centre.x - size.x * 0.5f;
    if (align == TextAlign::Left) {
        left = rect.min.x;
    } else if (align == TextAlign::Right) {
        left = rect.max.x - size.x;
    }
    Quad quad;
    // Whole pixels keep unscaled glyphs sharp.
    quad.rect.min = Vec2(std::round(left), std::round(centre.y - size.y * 0.5f));
    quad.rect.max = quad.rect.min + size;
    // Angle and pivot come from the full rectangle, so text turns about the same point as the
    // image behind it.
    quad.rect.angle = rect.angle;
    quad.rect.pivot = rect.pivot;
    quad.color = color;
    quad.texture = rendered->texture;
    DrawQuad(quad);
}

void UiRenderer::DrawInputField(const InputField& field, const RectTransform::ScreenRect& rect,
                                Vec2 scale) {
    const bool empty = field.text.empty();
    const Color ink{0.22f, 0.22f, 0.28f, empty ? 0.45f : 1.0f};
    // The text is half the field's height. DrawText multiplies by the scale again, so it is
    // divided out here: 80 pixels at scale 2 give size 20, shown at 40. The rectangle is already
    // in pixels, hence the canvas scale of 1 passed below.
    const float fontSize = 0.5f * Size(rect).y / std::max(scale.y, 1e-3f);
    std::string_view shown = empty ? std::string_view(field.placeholder) : field.text;
    // The caret shows for the first half of each second. In an empty field it takes the
    // placeholder's place during that time.
    if (&field == editing && std::fmod(Time::RealTimeSinceStartup(), 1.0) < 0.5) {
        caretText.assign(field.text);
        caretText.push_back('|');
        shown = caretText;
    }
    DrawText(shown, fontSize, false, TextAlign::Center, ink, rect, 1.0f, scale);
}

void UiRenderer::DrawQuad(const Quad& quad) {
    const Vec2 size = Size(quad.rect);
    if (size.x <= 0.0f || size.y <= 0.0f) {
        return;
    }
    const float radians = glm::radians(quad.rect.angle);
    // Uniforms keep their values between draws, so each quad sets its full set and inherits no
    // fill, radius or rotation from the one before.
    glUniform2f(rectMinLoc, quad.rect.min.x, quad.rect.min.y);
    glUniform2f(rectSizeLoc, size.x, size.y);
    glUniform2f(pivotLoc, quad.rect.pivot.x, quad.rect.pivot.y);
    glUniform2f(rotationLoc, std::cos(radians), std::sin(radians));
    glUniform1f(fillLoc, quad.fill);
    glUniform1i(texturedLoc, quad.texture != 0 ? 1 : 0);
    glUniform4f(colorLoc, quad.color.r, quad.color.g, quad.color.b, quad.color.a);
    glUniform1f(radiusLoc, quad.radius);
    if (quad.texture != 0) {
        glBindTexture(GL_TEXTURE_2D, quad.texture);
    }
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}
