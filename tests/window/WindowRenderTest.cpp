// The real draw path: a window under Xvfb, the GLES renderer, pixels read back.
#include "WindowFixture.h"

#include "platform/Time.h"
#include "render/GlProgram.h"
#include "render/GlRenderer.h"
#include "scenes/Meshes.h"
#include "scenes/SkinMeshes.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {
// Identity camera 10 units before the origin, 5 units half height: 96 pixels a unit.
constexpr float pixelsPerUnit = 96.0f;
constexpr int cx = WindowTest::width / 2;
constexpr int cy = WindowTest::height / 2;

int Px(float units) {
    return int(std::lround(units * pixelsPerUnit));
}

// Ink bounding box of everything that is not the white background.
struct Ink {
    int count = 0;
    int minX = 1 << 30;
    int maxX = -1;
    int minY = 1 << 30;
    int maxY = -1;
};
Ink InkOf(const FrameImage& image) {
    Ink ink;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            if (!White(image.At(x, y))) {
                ++ink.count;
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
            }
        }
    }
    return ink;
}

// A 1 x 2 sprite of two RGBA pixels, the top row first.
void RegisterTwoRows(const std::string& name, std::array<uint8_t, 8> rows) {
    SpriteImage sprite;
    sprite.width = 1;
    sprite.height = 2;
    sprite.rgba.assign(rows.begin(), rows.end());
    Sprites::Register(name, sprite);
}

using WindowRender = WindowTest;
} // namespace

// A program is checked with one query; one that does not build says why, from the shader that
// did not compile.
TEST_F(WindowRender, ProgramsThatDoNotBuildGiveTheFailingShadersLog) {
    const char* vertex = "#version 300 es\nvoid main() { gl_Position = vec4(0.0); }\n";
    const char* fragment = "#version 300 es\nprecision mediump float;\nout vec4 color;\n"
                           "void main() { color = vec4(1.0); }\n";
    const char* broken = "#version 300 es\nvoid main() { undeclaredName; }\n";
    struct Case {
        const char* label;
        const char* vertex;
        const char* fragment;
        bool builds;
    };
    for (const Case c : {Case{"both compile", vertex, fragment, true},
                         Case{"vertex broken", broken, fragment, false},
                         Case{"fragment broken", vertex, broken, false}}) {
        SCOPED_TRACE(c.label);
        GlProgram program;
        std::string error;
        EXPECT_EQ(program.Build(c.vertex, c.fragment, error), c.builds);
        EXPECT_EQ(program.Id() != 0, c.builds);
        EXPECT_EQ(error.find("undeclaredName") != std::string::npos, !c.builds) << error;
    }
}

TEST_F(WindowRender, PositiveXIsRightOfCentreForAnIdentityCamera) {
    MakeCamera({0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 0.0f});
    MakeBox("red", {0.0f, 0.0f, 0.0f}, Vec3(1.0f), Colored(Shaders::Plain, {1, 0, 0, 1}));
    MakeBox("blue", {2.0f, 0.0f, 0.0f}, Vec3(1.0f), Colored(Shaders::Plain, {0, 0, 1, 1}));
    MakeBox("green", {0.0f, 2.0f, 0.0f}, Vec3(1.0f), Colored(Shaders::Plain, {0, 1, 0, 1}));

    const FrameImage image = Render();
    ASSERT_EQ(image.Width(), width);
    ASSERT_EQ(image.Height(), height);
    EXPECT_TRUE(Reddish(image.At(cx, cy))) << image.At(cx, cy);
    EXPECT_TRUE(Blueish(image.At(cx + Px(2.0f), cy))) << image.At(cx + Px(2.0f), cy);
    EXPECT_TRUE(White(image.At(cx - Px(2.0f), cy))) << image.At(cx - Px(2.0f), cy);
    EXPECT_TRUE(Greenish(image.At(cx, cy + Px(2.0f)))) << image.At(cx, cy + Px(2.0f));
    EXPECT_TRUE(White(image.At(cx, cy - Px(2.0f)))) << image.At(cx, cy - Px(2.0f));
}

TEST_F(WindowRender, NearerBoxHidesFartherOneWhateverTheDrawOrder) {
    for (const bool nearFirst : {true, false}) {
        EngineCore::Reset();
        MakeCamera({0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 0.0f});
        auto nearBox = [] {
            MakeBox("near", {0.0f, 0.0f, 0.0f}, Vec3(1.0f), Colored(Shaders::Plain, {1, 0, 0, 1}));
        };
        auto farBox = [] {
            MakeBox("far", {0.0f, 0.0f, 3.0f}, Vec3(3.0f), Colored(Shaders::Plain, {0, 1, 0, 1}));
        };
        if (nearFirst) {
            nearBox();
            farBox();
        } else {
            farBox();
            nearBox();
        }
        const FrameImage image = Render();
        EXPECT_TRUE(Reddish(image.At(cx, cy))) << "near first " << nearFirst << image.At(cx, cy);
        EXPECT_TRUE(Greenish(image.At(cx + Px(1.0f), cy))) << "near first " << nearFirst;
    }
}

// A closed ball leaves out its far half, mirrored or not: the near half still hides a wall
// through its centre (had the near half gone, the wall would show in front of the far one).
TEST_F(WindowRender, BallKeepsItsNearHalfWhenItsFarHalfIsLeftOut) {
    for (const float mirror : {1.0f, -1.0f}) {
        EngineCore::Reset();
        MakeCamera({0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 0.0f});
        MakeBox("wall", {0.0f, 0.0f, 0.0f}, {3.0f, 3.0f, 0.01f},
                Colored(Shaders::Plain, {0, 1, 0, 1}));
        MakeBox("ball", {0.0f, 0.0f, 0.0f}, {2.0f * mirror, 2.0f, 2.0f},
                Colored(Shaders::Ball, {1, 0, 0, 1}), Meshes::Sphere(16, 24));
        const FrameImage image = Render();
        for (const int dx : {0, -Px(0.7f), Px(0.7f)}) {
            EXPECT_TRUE(Reddish(image.At(cx + dx, cy)))
                << "mirror " << mirror << " dx " << dx << image.At(cx + dx, cy);
        }
        EXPECT_TRUE(Greenish(image.At(cx + Px(1.3f), cy))) << "mirror " << mirror;
    }
}

// Coplanar faces: the later of two equal draws wins, and the draw order follows the objects'
// creation, not the order their renderers came in; an object draws with its first renderer.
TEST_F(WindowRender, CoplanarObjectsDrawInCreationOrderWhateverOrderTheirRenderersCameIn) {
    for (const bool olderFirst : {true, false}) {
        EngineCore::Reset();
        MakeCamera({0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 0.0f});
        SceneObject& older = Objects::Create("older");
        SceneObject& newer = Objects::Create("newer");
        auto dress = [](SceneObject& o, Color color) {
            o.Add<MeshFilter>().mesh = Cube(true);
            o.Add<MeshRenderer>().sharedMaterial = Colored(Shaders::Plain, color);
        };
        if (olderFirst) {
            dress(older, {1, 0, 0, 1});
            dress(newer, {0, 1, 0, 1});
        } else {
            dress(newer, {0, 1, 0, 1});
            dress(older, {1, 0, 0, 1});
        }
        older.Add<MeshRenderer>().sharedMaterial = Colored(Shaders::Plain, {0, 0, 1, 1});
        const FrameImage image = Render();
        EXPECT_TRUE(Greenish(image.At(cx, cy))) << "older first " << olderFirst << image.At(cx, cy);
    }
}

TEST_F(WindowRender, ArrowTurnedNinetyAboutYPointsForwardSeenFromAbove) {
    // Looking straight down: screen up is world +z, screen right world +x.
    MakeCamera({0.0f, 10.0f, 0.0f}, {90.0f, 0.0f, 0.0f});
    // The arrow mark's tip is at local -x.
    auto arrow = std::make_shared<Mesh>();
    arrow->vertices = {{-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, -0.5f}, {1.0f, 0.0f, 0.5f}};
    arrow->triangles = {0, 1, 2};
    SceneObject& mark =
        MakeBox("arrow", Vec3(0.0f), Vec3(1.0f), Colored(Shaders::Plain, {1, 0, 0, 1}), arrow);
    mark.GetTransform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});

    const FrameImage image = Render();
    // Near the tip the arrow is narrow, near the base wide.
    EXPECT_TRUE(Reddish(image.At(cx, cy + Px(0.85f)))) << image.At(cx, cy + Px(0.85f));
    EXPECT_TRUE(White(image.At(cx + Px(0.3f), cy + Px(0.6f))));
    EXPECT_TRUE(Reddish(image.At(cx + Px(0.3f), cy - Px(0.6f))));
    EXPECT_TRUE(White(image.At(cx, cy - Px(1.2f))));
}

TEST_F(WindowRender, GlassShowsTopLeftAndFrontColoursWithoutItsFarFaces) {
    const Color top{1.0f, 0.0f, 0.0f, 0.6f};
    const Color left{0.0f, 0.8f, 0.0f, 0.6f};
    const Color front{0.0f, 0.0f, 1.0f, 0.6f};
    auto blend = [](Color c) { return Color(Vec3(c) * c.a + Vec3(1.0f - c.a), 1.0f); };
    for (const bool withNormals : {true, false}) {
        EngineCore::Reset();
        // Looking down 30 degrees and turned 45 toward +x: the top, -x and -z faces show.
        Camera& camera = MakeCamera(Vec3(0.0f), {30.0f, 45.0f, 0.0f});
        camera.GetTransform().SetLocalPosition(
            -20.0f * camera.GetTransform().TransformDirection({0.0f, 0.0f, 1.0f}));
        auto glass = std::make_shared<Material>(Shaders::Glass);
        glass->SetColor("_TopColor", top);
        glass->SetColor("_LeftColor", left);
        glass->SetColor("_FrontColor", front);
        MakeBox("glass", Vec3(0.0f), Vec3(3.0f), glass, Cube(withNormals));

        const FrameImage image = Render();
        const glm::mat4 vp = GlRenderer::ViewProjection(camera, Vec2(width, height));
        auto pixelOf = [&](Vec3 world) {
            const Vec4 clip = vp * Vec4(world, 1.0f);
            const Vec2 ndc = Vec2(clip) / clip.w;
            return image.At(int((ndc.x + 1.0f) * 0.5f * width),
                            int((ndc.y + 1.0f) * 0.5f * height));
        };
        const struct {
            Vec3 faceCentre;
            Color color;
        } faces[] = {
            {{0.0f, 1.5f, 0.0f}, top}, {{-1.5f, 0.0f, 0.0f}, left}, {{0.0f, 0.0f, -1.5f}, front}};
        for (const auto& face : faces) {
            const glm::u8vec4 p = pixelOf(face.faceCentre);
            EXPECT_TRUE(Near(p, blend(face.color)))
                << "normals " << withNormals << " face " << face.faceCentre.x << ","
                << face.faceCentre.y << "," << face.faceCentre.z << ": " << p;
        }
    }
}

TEST_F(WindowRender, BackdropQueueDrawsFirstWithoutHidingTheScene) {
    MakeCamera({0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 0.0f});
    auto quad = std::make_shared<Mesh>();
    quad->vertices = {
        {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {-0.5f, -0.5f, 0.0f}};
    quad->colors = {{1, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}};
    quad->triangles = {0, 1, 2, 0, 2, 3};
    // In front of the box: only the queue keeps it behind.
    SceneObject& backdrop = MakeBox("backdrop", {0.0f, 0.0f, -5.0f}, {6.0f, 10.0f, 1.0f},
                                    std::make_shared<Material>(Shaders::Vertex), quad);
    backdrop.Get<MeshRenderer>()->queue = MeshRenderer::backdropQueue;
    MakeBox("box", Vec3(0.0f), Vec3(1.0f), Colored(Shaders::Plain, {0, 1, 0, 1}));

    const FrameImage image = Render();
    EXPECT_TRUE(Greenish(image.At(cx, cy))) << image.At(cx, cy);
    EXPECT_TRUE(Reddish(image.At(cx, height - 20))) << image.At(cx, height - 20);
    EXPECT_TRUE(Blueish(image.At(cx, 20))) << image.At(cx, 20);
}

TEST_F(WindowRender, DisabledOrInactiveRenderersDrawNothing) {
    MakeCamera({0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 0.0f});
    MakeBox("off", Vec3(0.0f), Vec3(1.0f), Colored(Shaders::Plain, {1, 0, 0, 1}))
        .Get<MeshRenderer>()
        ->enabled = false;
    SceneObject& parent = Objects::Create("hidden parent");
    parent.SetActive(false);
    MakeBox("child", {2.0f, 0.0f, 0.0f}, Vec3(1.0f), Colored(Shaders::Plain, {0, 0, 1, 1}))
        .GetTransform()
        .SetParent(&parent.GetTransform());

    const FrameImage image = Render();
    EXPECT_TRUE(White(image.At(cx, cy))) << image.At(cx, cy);
    EXPECT_TRUE(White(image.At(cx + Px(2.0f), cy))) << image.At(cx + Px(2.0f), cy);
}

TEST_F(WindowRender, MeshesAreUploadedOnceAndLetGoWhenGone) {
    // Unpaced, so that enough frames for a sweep pass quickly.
    auto runFrames = [](int64_t frames) {
        Time::SetTargetFrameRate(0);
        TestSession session(frames);
        driver->Run(session);
    };
    runFrames(240);
    // Meshes that live for the whole process (the game's own, cached by earlier tests) stay.
    const size_t baseline = driver->Renderer().Meshes().Size();

    MakeCamera({0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 0.0f});
    auto shared = Cube(true);
    for (int i = 0; i < 5; ++i) {
        MakeBox("box", {float(i) - 2.0f, 0.0f, 0.0f}, Vec3(0.5f),
                Colored(Shaders::Plain, {1, 0, 0, 1}), shared);
    }
    MakeBox("own", {0.0f, 2.0f, 0.0f}, Vec3(0.5f), Colored(Shaders::Plain, {1, 0, 0, 1}));
    Render();
    EXPECT_EQ(driver->Renderer().Meshes().Size(), baseline + 2u);
    Render();
    EXPECT_EQ(driver->Renderer().Meshes().Size(), baseline + 2u);

    EngineCore::Reset();
    Camera::SetMain(nullptr);
    shared.reset();
    runFrames(240);
    EXPECT_EQ(driver->Renderer().Meshes().Size(), baseline);
}

TEST_F(WindowRender, ImageAnchoredBottomLeftDrawsThereWithItsFill) {
    SceneObject& canvas = MakeCanvas();
    // 540 x 960 is half the reference size: 200 x 100 canvas units are 100 x 50 pixels.
    SceneObject& full = MakeWidget(canvas, {0, 0}, {0, 0}, {0, 0}, {200, 100});
    full.Add<Image>().color = {1, 0, 1, 1};
    SceneObject& half = MakeWidget(canvas, {0, 1}, {0, 1}, {0, 0}, {200, 100});
    Image& halfImage = half.Add<Image>();
    halfImage.color = {0, 0, 1, 1};
    halfImage.SetFillAmount(0.5f);

    const FrameImage image = Render();
    EXPECT_TRUE(Near(image.At(5, 5), {1, 0, 1, 1})) << image.At(5, 5);
    EXPECT_TRUE(Near(image.At(95, 45), {1, 0, 1, 1})) << image.At(95, 45);
    EXPECT_TRUE(White(image.At(105, 25)));
    EXPECT_TRUE(White(image.At(50, 55)));
    EXPECT_TRUE(Blueish(image.At(25, height - 25))) << image.At(25, height - 25);
    EXPECT_TRUE(White(image.At(75, height - 25))) << image.At(75, height - 25);
}

TEST_F(WindowRender, CanvasesDrawBySortOrderAndANestedOneOnceInItsOwn) {
    SceneObject& front = MakeCanvas();
    front.Get<Canvas>()->sortOrder = 1;
    MakeWidget(front, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}).Add<Image>().color = {1, 0, 0,
                                                                                            1};
    SceneObject& back = Objects::Create("back canvas");
    back.Add<Canvas>().sortOrder = 0;
    MakeWidget(back, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 800}).Add<Image>().color = {0, 0, 1,
                                                                                           1};
    SceneObject& nested = Objects::Create("nested canvas", &back.GetTransform());
    nested.Add<Canvas>().sortOrder = 2;
    MakeWidget(nested, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}).Add<Image>().color = {
        0, 1, 0, 0.5f};

    const FrameImage image = Render();
    EXPECT_TRUE(Blueish(image.At(cx + 150, cy))) << image.At(cx + 150, cy);
    EXPECT_TRUE(Reddish(image.At(cx + 70, cy))) << image.At(cx + 70, cy);
    // Half-transparent green over red, blended once.
    EXPECT_TRUE(Near(image.At(cx, cy), {0.5f, 0.5f, 0.0f, 1.0f})) << image.At(cx, cy);
}

TEST_F(WindowRender, CanvasesOfOneSortOrderDrawInTheirObjectsCreationOrder) {
    MakeCamera({0.0f, 0.0f, -10.0f}, Vec3(0.0f));
    SceneObject& older = Objects::Create("older canvas");
    SceneObject& newer = Objects::Create("newer canvas");
    newer.Add<Canvas>();
    older.Add<Canvas>();
    MakeWidget(older, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}).Add<Image>().color = {1, 0, 0,
                                                                                            1};
    MakeWidget(newer, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}).Add<Image>().color = {0, 0, 1,
                                                                                            1};
    const FrameImage image = Render();
    EXPECT_TRUE(Blueish(image.At(cx, cy))) << image.At(cx, cy);
    EXPECT_TRUE(Reddish(image.At(cx + 75, cy))) << image.At(cx + 75, cy);
}

TEST_F(WindowRender, ImageTurnsCounterClockwiseAboutItsPivot) {
    SceneObject& canvas = MakeCanvas();
    // A bar from the centre to the right, turned 90 degrees about its left end.
    SceneObject& bar = MakeWidget(canvas, {0.5f, 0.5f}, {0.0f, 0.5f}, {0, 0}, {300, 40});
    bar.Add<Image>().color = {1, 0, 0, 1};
    bar.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});

    const FrameImage image = Render();
    EXPECT_TRUE(Reddish(image.At(cx, cy + 100))) << image.At(cx, cy + 100);
    EXPECT_TRUE(White(image.At(cx + 100, cy)));
    EXPECT_TRUE(White(image.At(cx, cy - 100)));
}

TEST_F(WindowRender, RoundedCornersAndSpriteRowsFromTheTop) {
    RegisterTwoRows("window_test_rows", {255, 0, 0, 255, 0, 0, 255, 255});

    SceneObject& canvas = MakeCanvas();
    SceneObject& panel = MakeWidget(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 300}, {400, 200});
    Image& rounded = panel.Add<Image>();
    rounded.color = {0, 0, 1, 1};
    rounded.cornerRadius = 60.0f;
    SceneObject& rows = MakeWidget(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -300}, {200, 400});
    rows.Add<Image>().sprite = "window_test_rows";

    const FrameImage image = Render();
    // The panel spans x 170..370, y 580..680 in pixels, with a 30-pixel corner radius.
    EXPECT_TRUE(Blueish(image.At(cx, 630)));
    EXPECT_TRUE(White(image.At(172, 582))) << image.At(172, 582);
    EXPECT_TRUE(Blueish(image.At(172, 630)));
    // The sprite's first row is its top.
    EXPECT_TRUE(Reddish(image.At(cx, cy - 150 + 90))) << image.At(cx, cy - 150 + 90);
    EXPECT_TRUE(Blueish(image.At(cx, cy - 150 - 90))) << image.At(cx, cy - 150 - 90);
}

// Uploaded sprites keep no pixels of their own; an atlas made again paints them anew.
TEST_F(WindowRender, SpritePlacedAgainInALargerAtlasIsRepaintedTheSame) {
    SpriteImage rows;
    rows.width = 1;
    rows.height = 2;
    rows.rgba = {255, 0, 0, 255, 0, 0, 255, 255};
    int repaints = 0;
    Sprites::Register("window_test_repainted", rows, [&repaints, rows] {
        ++repaints;
        return rows;
    });
    SceneObject& canvas = MakeCanvas();
    MakeWidget(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -300}, {200, 400}).Add<Image>().sprite =
        "window_test_repainted";
    Render();
    EXPECT_TRUE(Sprites::Find("window_test_repainted")->rgba.empty()) << "let go once uploaded";

    // Wider than the first atlas: every sprite is placed again in a larger one.
    SpriteImage large;
    large.width = 1100;
    large.height = 1100;
    large.rgba.assign(size_t(large.width) * size_t(large.height) * 4, 255);
    for (size_t i = 0; i < large.rgba.size(); i += 4) {
        large.rgba[i] = 0;
        large.rgba[i + 2] = 0;
    }
    Sprites::Register("window_test_large", large);
    MakeWidget(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 300}, {200, 200}).Add<Image>().sprite =
        "window_test_large";

    const FrameImage image = Render();
    EXPECT_EQ(repaints, 1);
    EXPECT_TRUE(Greenish(image.At(cx, cy + 150))) << image.At(cx, cy + 150);
    EXPECT_TRUE(Reddish(image.At(cx, cy - 150 + 90))) << image.At(cx, cy - 150 + 90);
    EXPECT_TRUE(Blueish(image.At(cx, cy - 150 - 90))) << image.At(cx, cy - 150 - 90);
}

TEST_F(WindowRender, SlicedSpriteKeepsItsBorderWidthOnAnyRectangleAndMayLeaveTheMiddleOut) {
    SpriteImage frame;
    frame.width = 8;
    frame.height = 8;
    frame.rgba.assign(8 * 8 * 4, 255);
    for (size_t i = 0; i < frame.rgba.size(); i += 4) {
        frame.rgba[i + 1] = 0;
        frame.rgba[i + 2] = 0;
    }
    frame.border = 2;
    Sprites::Register("window_test_frame", frame);

    SceneObject& canvas = MakeCanvas();
    // 40 canvas units are 20 pixels: a wide hollow frame at x 70..470, y 580..680, and a tall
    // filled one at x 220..320, y 230..430.
    auto sliced = [&canvas](Vec2 position, Vec2 size, bool fillCenter) {
        Image& image = MakeWidget(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size).Add<Image>();
        image.sprite = "window_test_frame";
        image.border = 40.0f;
        image.fillCenter = fillCenter;
    };
    sliced({0, 300}, {800, 200}, false);
    sliced({0, -300}, {200, 400}, true);

    const FrameImage image = Render();
    struct Probe {
        int x;
        int y;
        bool red;
    };
    const Probe probes[] = {
        {85, 630, true},   {95, 630, false}, {270, 630, false}, {455, 630, true},
        {445, 630, false}, {270, 590, true}, {270, 670, true},  {270, 610, false},
        {225, 330, true},  {270, 330, true}, {270, 235, true},  {330, 330, false},
    };
    for (const Probe& p : probes) {
        const auto c = image.At(p.x, p.y);
        EXPECT_EQ(Reddish(c), p.red) << p.x << "," << p.y << ": " << c;
        if (!p.red) {
            EXPECT_TRUE(White(c)) << p.x << "," << p.y << ": " << c;
        }
    }
}

TEST_F(WindowRender, SpriteLayerOverTheWholeWindowKeepsItsRowsAndAlpha) {
    // Red on top, half-transparent blue below, drawn by the sprites' own program once the first
    // frames have built it.
    RegisterTwoRows("window_test_layer", {255, 0, 0, 255, 0, 0, 255, 128});
    SceneObject& canvas = MakeCanvas();
    MakeWidget(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1080, 1920}).Add<Image>().sprite =
        "window_test_layer";

    for (int frame = 0; frame < 10; ++frame) {
        Render();
    }
    const FrameImage image = Render();
    EXPECT_TRUE(Near(image.At(cx, height - 20), {1, 0, 0, 1})) << image.At(cx, height - 20);
    EXPECT_TRUE(Near(image.At(cx, 20), {0.5f, 0.5f, 1, 1})) << image.At(cx, 20);
}

// Once each fill has its own program, quads that overlap keep their order and the rest join
// the runs of their fill: five quads and two texts that alternate fills five times draw in four.
TEST_F(WindowRender, OverlappingQuadsOfOtherFillsKeepTheirOrderInFewRuns) {
    RegisterTwoRows("window_test_blue", {0, 0, 255, 255, 0, 0, 255, 255});
    SceneObject& canvas = MakeCanvas();
    auto widget = [&canvas](Vec2 position, Vec2 size) -> SceneObject& {
        return MakeWidget(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    };
    auto label = [&widget](Vec2 position) {
        Text& text = widget(position, {200, 200}).Add<Text>();
        text.text = "H";
        text.fontSize = 120.0f;
        text.bold = true;
        text.color = {0, 0, 0, 1};
    };
    // Pixels: red x 170..370, blue 345..445 and green 415..465 across y 430..530; yellow
    // x 220..320, y 730..830, with a letter on it as on the red panel.
    widget({0, 0}, {400, 200}).Add<Image>().color = {1, 0, 0, 1};
    label({-100, 0});
    widget({250, 0}, {200, 200}).Add<Image>().sprite = "window_test_blue";
    widget({340, 0}, {100, 100}).Add<Image>().color = {0, 1, 0, 1};
    widget({0, 600}, {200, 200}).Add<Image>().color = {1, 1, 0, 1};
    label({0, 600});

    for (int frame = 0; frame < 10; ++frame) {
        Render();
    }
    const FrameImage image = Render();
    EXPECT_TRUE(Blueish(image.At(355, 480))) << image.At(355, 480);
    EXPECT_TRUE(Greenish(image.At(430, 480))) << image.At(430, 480);
    EXPECT_TRUE(Near(image.At(240, 820), {1, 1, 0, 1})) << image.At(240, 820);
    auto letterInk = [&image](int x0, int x1, int y0, int y1) {
        int dark = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const glm::u8vec4 p = image.At(x, y);
                dark += p.r < 60 && p.g < 60 && p.b < 60 ? 1 : 0;
            }
        }
        return dark;
    };
    EXPECT_GT(letterInk(170, 270, 430, 530), 200);
    EXPECT_GT(letterInk(220, 320, 730, 830), 200);
    // The pass onto the window; flat, glyph and sprite runs of the first layer, and the green
    // square over the sprite on the next.
    EXPECT_EQ(driver->Renderer().DrawCalls(), 5);
}

TEST_F(WindowRender, TextInksInsideItsRectByAlignment) {
    const struct {
        TextAlign align;
        const char* name;
    } cases[] = {
        {TextAlign::Left, "left"}, {TextAlign::Center, "center"}, {TextAlign::Right, "right"}};
    for (const auto& c : cases) {
        EngineCore::Reset();
        SceneObject& canvas = MakeCanvas();
        // 800 x 200 canvas units: pixels x 70..470, y 430..530.
        SceneObject& label = MakeWidget(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 200});
        Text& text = label.Add<Text>();
        text.text = "Hue 42";
        text.fontSize = 100.0f;
        text.bold = true;
        text.align = c.align;
        text.color = {0, 0, 0, 1};

        const Ink ink = InkOf(Render());
        ASSERT_GT(ink.count, 500) << c.name;
        EXPECT_GE(ink.minX, 70) << c.name;
        EXPECT_LE(ink.maxX, 470) << c.name;
        EXPECT_GE(ink.minY, 430) << c.name;
        EXPECT_LE(ink.maxY, 530) << c.name;
        const int inkCentre = (ink.minX + ink.maxX) / 2;
        if (c.align == TextAlign::Left) {
            EXPECT_LT(ink.minX, 90) << c.name;
        } else if (c.align == TextAlign::Right) {
            EXPECT_GT(ink.maxX, 450) << c.name;
        } else {
            EXPECT_NEAR(inkCentre, cx, 6) << c.name;
        }
    }
}

TEST_F(WindowRender, TextWrapsBetweenWordsButNeverInsideOne) {
    const struct {
        const char* text;
        bool wraps;
    } cases[] = {{"TAP TO PLAY AND MATCH THE GLASS", true}, {"HUEROLLHUEROLL", false}};
    for (const auto& c : cases) {
        EngineCore::Reset();
        SceneObject& canvas = MakeCanvas();
        // 400 canvas units wide: 200 pixels, narrower than either text on one line.
        SceneObject& label = MakeWidget(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 600});
        Text& text = label.Add<Text>();
        text.text = c.text;
        text.fontSize = 80.0f;
        text.color = {0, 0, 0, 1};

        const Ink ink = InkOf(Render());
        const int inkHeight = ink.maxY - ink.minY + 1;
        // One line of 40-pixel capitals is about 30 pixels high.
        if (c.wraps) {
            EXPECT_GT(inkHeight, 60) << c.text;
            EXPECT_GE(ink.minX, cx - 100) << c.text;
            EXPECT_LE(ink.maxX, cx + 100) << c.text;
        } else {
            EXPECT_LT(inkHeight, 45) << c.text;
            EXPECT_GT(ink.maxX - ink.minX, 200) << c.text;
            EXPECT_NEAR((ink.minX + ink.maxX) / 2, cx, 6) << c.text;
        }
    }
}

TEST_F(WindowRender, HiddenTextAndTransparentTextDrawNothing) {
    SceneObject& canvas = MakeCanvas();
    SceneObject& a = MakeWidget(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 300}, {800, 200});
    Text& faded = a.Add<Text>();
    faded.text = "faded";
    faded.color = {0, 0, 0, 0};
    SceneObject& b = MakeWidget(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -300}, {800, 200});
    b.Add<Text>().text = "hidden";
    b.SetActive(false);

    EXPECT_EQ(InkOf(Render()).count, 0);
}

TEST_F(WindowRender, ScreenshotIsAPngOfTheWindowTopRowFirst) {
    SceneObject& canvas = MakeCanvas();
    MakeWidget(canvas, {0, 1}, {0, 1}, {0, 0}, {200, 100}).Add<Image>().color = {1, 0, 0, 1};
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("hueroll_window_" + std::to_string(getpid()) + ".png"))
                                 .string();
    TestSession session(3);
    EXPECT_EQ(driver->Run(session, path), 0);
    EXPECT_EQ(session.frames, 3);

    int w = 0;
    int h = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    auto at = [&](int x, int y) {
        const unsigned char* p = pixels + (size_t(y) * size_t(w) + size_t(x)) * 4;
        return glm::u8vec4(p[0], p[1], p[2], p[3]);
    };
    // Red sits in the top-left corner, which is the PNG's first rows.
    EXPECT_TRUE(Reddish(at(10, 10))) << at(10, 10);
    EXPECT_FALSE(Reddish(at(10, h - 10))) << at(10, h - 10);
    stbi_image_free(pixels);
    std::filesystem::remove(path);
}

TEST_F(WindowRender, UnwritableScreenshotPathFails) {
    TestSession session(1);
    EXPECT_EQ(driver->Run(session, "/nonexistent-dir/shot.png"), 1);
}

TEST_F(WindowRender, MeshImageDrawsItsShapeLitInsideTheRectangle) {
    SceneObject& canvas = MakeCanvas();
    // 400 canvas units are 200 pixels; the mesh fills 0.8 of its 300-unit (150-pixel) rectangle.
    SceneObject& card = MakeWidget(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
    card.Add<Image>().color = {0, 1, 0, 1};
    SceneObject& shape = MakeWidget(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300});
    MeshImage& mesh = shape.Add<MeshImage>();
    // Tall and narrow: 1.0 high, 0.56 across, so up and sideways tell apart.
    mesh.mesh = SkinMeshes::Of(SkinShape::Capsule);
    mesh.color = {1, 0, 0, 1};
    // Drawn after the shape and over its lower half: the quads' state is back.
    SceneObject& cover = MakeWidget(canvas, {0.5f, 0.5f}, {0.5f, 1.0f}, {0, 0}, {60, 40});
    cover.Add<Image>().color = {0, 0, 1, 1};

    const FrameImage image = Render();
    EXPECT_TRUE(Reddish(image.At(cx, cy + 45))) << image.At(cx, cy + 45);
    EXPECT_TRUE(Greenish(image.At(cx + 45, cy + 10))) << image.At(cx + 45, cy + 10);
    EXPECT_TRUE(Greenish(image.At(cx, cy + 70))) << image.At(cx, cy + 70);
    EXPECT_TRUE(Blueish(image.At(cx, cy - 5))) << image.At(cx, cy - 5);
    // Lit: the top of the capsule is brighter than its side.
    EXPECT_GT(int(image.At(cx, cy + 40).r), int(image.At(cx + 30, cy + 10).r));

    // Lying on its side the shape is wide instead.
    mesh.angles = {0.0f, 0.0f, 90.0f};
    const FrameImage turned = Render();
    EXPECT_TRUE(Reddish(turned.At(cx + 45, cy + 10))) << turned.At(cx + 45, cy + 10);
    EXPECT_TRUE(Greenish(turned.At(cx, cy + 45))) << turned.At(cx, cy + 45);

    // Tilted to show its top, the upright shape is a small disc.
    mesh.angles = Vec3(0.0f);
    mesh.tilt = -90.0f;
    const FrameImage tilted = Render();
    EXPECT_TRUE(Reddish(tilted.At(cx, cy + 25))) << tilted.At(cx, cy + 25);
    EXPECT_TRUE(Greenish(tilted.At(cx, cy + 45))) << tilted.At(cx, cy + 45);
    EXPECT_TRUE(Greenish(tilted.At(cx + 45, cy + 10))) << tilted.At(cx + 45, cy + 10);
}

// Straight onto the window, smoothed, or drawn smaller and scaled up: the same scene, and the
// UI over it as sharp as ever.
TEST_F(WindowRender, EveryWayOfDrawingTheSceneShowsItUnderAFullResolutionUi) {
    struct Restore {
        ~Restore() { driver->Renderer().PinLevel(0); }
    } restore;
    for (int level = 0; level < DrawScale::levelCount; ++level) {
        EngineCore::Reset();
        SceneObject& canvas = MakeCanvas();
        MakeBox("red", {0.0f, 0.0f, 0.0f}, Vec3(2.0f), Colored(Shaders::Plain, {1, 0, 0, 1}));
        // 20 canvas units: a 10-pixel square whose left edge is at x = 100.
        MakeWidget(canvas, {0.0f, 0.5f}, {0.0f, 0.5f}, {200, 0}, {20, 20}).Add<Image>().color = {
            0, 0, 1, 1};
        driver->Renderer().PinLevel(level);
        const FrameImage image = Render();
        const DrawScale::Level way = DrawScale::levels[level];
        SCOPED_TRACE(testing::Message() << "scale " << way.scale << " smooth " << way.smooth);
        EXPECT_TRUE(Reddish(image.At(cx, cy))) << image.At(cx, cy);
        EXPECT_TRUE(Reddish(image.At(cx + Px(0.8f), cy - Px(0.8f))));
        EXPECT_TRUE(White(image.At(cx + Px(1.3f), cy))) << image.At(cx + Px(1.3f), cy);
        EXPECT_TRUE(Near(image.At(100, cy), {0, 0, 1, 1})) << image.At(100, cy);
        EXPECT_TRUE(Near(image.At(109, cy), {0, 0, 1, 1})) << image.At(109, cy);
        EXPECT_TRUE(White(image.At(99, cy))) << image.At(99, cy);
        EXPECT_TRUE(White(image.At(110, cy))) << image.At(110, cy);
        // The box, the pass onto the window unless the scene is drawn there, and the UI.
        const bool direct = way.scale == 1.0f && !way.smooth;
        EXPECT_EQ(driver->Renderer().DrawCalls(), direct ? 2 : 3);
    }
}

TEST_F(WindowRender, NeighboursSharingAProgramAndStateDrawInOneCall) {
    // The UI draws with one program until the rest are built behind the first frames, and with
    // one a fill after: whichever tests ran before in this window, the count is taken after.
    for (int i = 0; i < 16 && !driver->Renderer().Prepared(); ++i) {
        Render();
    }
    ASSERT_TRUE(driver->Renderer().Prepared());
    SceneObject& canvas = MakeCanvas();
    // Two plain materials of their own colours, one batch: the colour travels with the vertices.
    auto red = Colored(Shaders::Plain, {1, 0, 0, 1});
    auto blue = Colored(Shaders::Plain, {0, 0, 1, 1});
    for (int i = 0; i < 30; ++i) {
        MakeBox("road", {float(i % 6) - 2.5f, float(i / 6) - 2.0f, 0.0f}, Vec3(0.4f),
                i % 2 == 0 ? red : blue);
    }
    auto glass = std::make_shared<Material>(Shaders::Glass);
    glass->SetColor("_FrontColor", {0.0f, 0.8f, 0.0f, 1.0f});
    for (int i = 0; i < 6; ++i) {
        MakeBox("glass", {float(i) - 2.5f, 3.0f, -1.0f}, Vec3(0.4f), glass);
    }
    MakeBox("ball", {0.0f, -3.5f, 0.0f}, Vec3(0.4f), Colored(Shaders::Ball, {1, 1, 0, 1}));
    for (int i = 0; i < 4; ++i) {
        MakeWidget(canvas, {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 40.0f + 60.0f * float(i)}, {200, 40})
            .Add<Image>()
            .color = {0.2f, 0.2f, 0.2f, 1.0f};
        Text& label =
            MakeWidget(canvas, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -60.0f * float(i + 1)}, {400, 50})
                .Add<Text>();
        label.text = "label " + std::to_string(i);
        label.color = {0, 0, 0, 1};
    }

    const FrameImage image = Render();
    // Plain, ball and glass batches, the pass onto the window, and the UI's flat and glyph runs.
    EXPECT_EQ(driver->Renderer().DrawCalls(), 6);
    EXPECT_TRUE(Reddish(image.At(cx + Px(-2.5f), cy + Px(-2.0f))));
    EXPECT_TRUE(Blueish(image.At(cx + Px(-1.5f), cy + Px(-2.0f))));
    EXPECT_TRUE(Greenish(image.At(cx + Px(-2.5f), cy + Px(3.0f))));
}

// The first draws' pipelines built ahead of time into a picture of their own: the next frame
// draws as it would have, whatever state the prewarm went through.
TEST_F(WindowRender, APrewarmBetweenFramesLeavesTheNextFrameAsItWas) {
    for (int i = 0; i < 16 && !driver->Renderer().Prepared(); ++i) {
        Render();
    }
    SceneObject& canvas = MakeCanvas();
    MakeBox("red", {-1.5f, 0.0f, 0.0f}, Vec3(1.0f), Colored(Shaders::Plain, {1, 0, 0, 1}));
    MakeBox("ball", {1.5f, 0.0f, 0.0f}, Vec3(1.0f), Colored(Shaders::Ball, {1, 1, 0, 1}));
    auto glass = std::make_shared<Material>(Shaders::Glass);
    glass->SetColor("_FrontColor", {0.0f, 0.8f, 0.0f, 1.0f});
    MakeBox("glass", {0.0f, 2.0f, -1.0f}, Vec3(1.0f), glass);
    MakeWidget(canvas, {0.0f, 0.5f}, {0.0f, 0.5f}, {200, 0}, {20, 20}).Add<Image>().color = {0, 0,
                                                                                             1, 1};
    Text& label = MakeWidget(canvas, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -60}, {400, 50}).Add<Text>();
    label.text = "label";
    label.color = {0, 0, 0, 1};

    const FrameImage before = Render();
    while (glGetError() != GL_NO_ERROR) {
    }
    driver->Renderer().Prewarm();
    // Every draw went to a complete picture with buffers that hold its triangle.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const FrameImage after = Render();
    ASSERT_GT(InkOf(after).count, 0);
    int differing = 0;
    for (int y = 0; y < after.Height(); ++y) {
        for (int x = 0; x < after.Width(); ++x) {
            differing += before.At(x, y) != after.At(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
}
