#include "scenes/MainScene.h"

#include "actors/BoomControl.h"
#include "actors/CameraController.h"
#include "actors/OrangeMest.h"
#include "actors/PlayerControl.h"
#include "effects/BgScale.h"
#include "effects/ColorMark.h"
#include "effects/QuadCenterColor.h"
#include "effects/SinkWith.h"
#include "persistence/Settings.h"
#include "platform/Rendering.h"
#include "scenes/Meshes.h"
#include "scenes/SkinMeshes.h"
#include "skins/SkinTable.h"
#include "world/ArrowControl.h"
#include "world/ArrowUnit.h"
#include "world/BlockUnit.h"
#include "world/ColorBlockControl.h"
#include "world/ColorControl.h"
#include "world/GameDefine.h"
#include "world/MainObjControl.h"
#include "world/RoadControl.h"

#include <array>
#include <memory>

namespace {
// Palette of the run world. The ball's two colours match the two glass sets.
namespace Look {
const Color road{1.0f, 0.98f, 0.95f, 1.0f};
const Color arrowMark{0.30f, 0.28f, 0.52f, 1.0f};
// The two colour sets: the ball's colour and its glass's top, left and front faces.
struct GlassSet {
    Color ball;
    Color top;
    Color left;
    Color front;
};
// Glass type true coral, false teal.
const GlassSet standard1{{1.0f, 0.38f, 0.45f, 1.0f},
                         {1.0f, 0.62f, 0.66f, 0.82f},
                         {0.98f, 0.42f, 0.50f, 0.82f},
                         {0.92f, 0.34f, 0.44f, 0.82f}};
const GlassSet standard2{{0.10f, 0.70f, 0.72f, 1.0f},
                         {0.50f, 0.88f, 0.86f, 0.82f},
                         {0.16f, 0.74f, 0.76f, 0.82f},
                         {0.08f, 0.62f, 0.66f, 0.82f}};
// Colour-blind play: deep blue against light amber, apart in lightness under every kind of
// colour blindness, not only in hue.
const GlassSet assist1{{0.16f, 0.30f, 0.78f, 1.0f},
                       {0.36f, 0.50f, 0.90f, 0.86f},
                       {0.22f, 0.36f, 0.82f, 0.86f},
                       {0.16f, 0.28f, 0.72f, 0.86f}};
const GlassSet assist2{{1.0f, 0.78f, 0.20f, 1.0f},
                       {1.0f, 0.86f, 0.45f, 0.86f},
                       {1.0f, 0.80f, 0.30f, 0.86f},
                       {0.95f, 0.72f, 0.20f, 0.86f}};
// Backdrop, by vertex (0 top-left, 1 top-right, then the right edge down, the bottom, the left
// edge up, and the inner column top to bottom): periwinkle at the top to peach at the bottom,
// the right column a step warmer, so the bands run slightly diagonal.
const std::array<Color, 12> backdrop{{
    {0.64f, 0.76f, 0.97f, 1.0f}, // 0
    {0.78f, 0.74f, 0.96f, 1.0f}, // 1
    {0.87f, 0.78f, 0.94f, 1.0f}, // 2
    {0.96f, 0.82f, 0.90f, 1.0f}, // 3
    {1.0f, 0.89f, 0.84f, 1.0f},  // 4
    {0.96f, 0.84f, 0.90f, 1.0f}, // 5
    {0.84f, 0.78f, 0.94f, 1.0f}, // 6
    {0.74f, 0.76f, 0.96f, 1.0f}, // 7
    {0.70f, 0.74f, 0.97f, 1.0f}, // 8
    {0.80f, 0.76f, 0.95f, 1.0f}, // 9
    {0.90f, 0.80f, 0.92f, 1.0f}, // 10
    {0.99f, 0.86f, 0.87f, 1.0f}, // 11
}};
// The inner column boundary a little right of the centre; the middle band +-0.18 of the height.
constexpr float backdropEdge = 0.3f;
constexpr float backdropBand = 0.18f;
// Below the road's top, things fade into the backdrop with depth: sunk pieces (y -8) and waiting
// panes (y -3) are out of sight, rising ones emerge.
constexpr float fogTop = 2.0f;
constexpr float fogBottom = -3.0f;
} // namespace Look

struct Sets {
    Look::GlassSet one;
    Look::GlassSet two;
    bool marks;
};

// Read when the scene is built: every change of the setting reloads the run scene.
Sets ChosenSets() {
    if (Settings::GetColorAssist() == 1) {
        return {Look::assist1, Look::assist2, true};
    }
    return {Look::standard1, Look::standard2, false};
}

// Tuning of the run.
namespace Tune {
constexpr float ballSpeed = 7.5f;
constexpr float ballSpin = 540.0f;
constexpr float colourFade = 0.3f;
// The ball (radius 0.5) sits on the road top (y 2.0) with its centre 2.5 above the points.
constexpr Vec3 ballStart{0.0f, 2.5f, 0.0f};
constexpr float arrowSide = 1.2f;
constexpr float arrowTurn = 0.12f;
constexpr Vec3 arrowMarkScale{1.4f, 1.0f, 1.4f};
// Must stay 1.2: a shatter tells a pane across X by this width.
constexpr float glassSize = 1.2f;
constexpr float glassTall = 1.0f;
constexpr float glassWidth = 0.12f;
constexpr float shatterTime = 0.5f;
constexpr float shatterSpeedMin = 4.0f;
constexpr float shatterSpeedMax = 8.0f;
// A glass shatter is laid out over a pane of 1.2 x 1.0 x 0.12.
constexpr Vec3 shatterScale{1.2f, 1.0f, 0.12f};
// Faster lets the ball drift toward the screen's edge on long slow legs; slower leaves the corner
// ahead past the narrow side of the frame for longer after each segment start.
constexpr float cameraEase = 2.75f;
// Looking down from behind-above at 45 degrees to both road axes, so that legs along X and legs
// along Z take the same, smallest share of the narrow portrait width.
constexpr Vec3 cameraAngles{40.0f, 45.0f, 0.0f};
// Where the corner ahead comes to rest on screen, world units from the centre (x right, y up).
// The centre keeps the ball, the corner and its panes below the score in a run, and shows the
// waiting ball between the best score and the tap hint on the home screen.
constexpr Vec2 cornerOnScreen{0.0f, 0.0f};
// Back along the view ray from the ball's start; an orthographic view only needs it clear of
// the road.
constexpr float cameraDistance = 40.0f;
constexpr float cameraSize = 16.5f;
// The backdrop hangs this far in front of the far clip plane.
constexpr float backdropInset = 1.0f;
} // namespace Tune

std::shared_ptr<Material> PlainMaterial(Color color) {
    auto mat = std::make_shared<Material>(Shaders::Plain);
    mat->SetColor("_Color", color);
    return mat;
}

SceneObject& MeshObject(std::string name, Transform* parent, std::shared_ptr<const Mesh> mesh,
                        std::shared_ptr<Material> mat) {
    SceneObject& o = Objects::Create(std::move(name), parent);
    o.Add<MeshFilter>().mesh = std::move(mesh);
    o.Add<MeshRenderer>().sharedMaterial = std::move(mat);
    return o;
}

Template RoadTemplate() {
    auto mat = PlainMaterial(Look::road);
    return Template([mat](Transform* parent) -> SceneObject& {
        return MeshObject("road", parent, Meshes::UnitBox(), mat);
    });
}

Template GlassTemplate(const Sets& sets) {
    auto mat = std::make_shared<Material>(Shaders::Glass);
    return Template([mat, sets](Transform* parent) -> SceneObject& {
        SceneObject& o = MeshObject("glass", parent, Meshes::UnitBox(), mat);
        BlockUnit& unit = o.Add<BlockUnit>();
        unit.top1 = sets.one.top;
        unit.left1 = sets.one.left;
        unit.front1 = sets.one.front;
        unit.top2 = sets.two.top;
        unit.left2 = sets.two.left;
        unit.front2 = sets.two.front;
        if (sets.marks) {
            ColorMark& mark = o.Add<ColorMark>();
            mark.property = "_TopColor";
            mark.set1 = sets.one.top;
            mark.set2 = sets.two.top;
        }
        return o;
    });
}

// Root at the corner; the mark beside it; the arrow's road piece turns about the corner.
Template ArrowTemplate() {
    auto markMat = PlainMaterial(Look::arrowMark);
    auto roadMat = PlainMaterial(Look::road);
    return Template([markMat, roadMat](Transform* parent) -> SceneObject& {
        SceneObject& o = Objects::Create("arrow", parent);
        SceneObject& mark = MeshObject("mark", &o.GetTransform(), Meshes::ArrowMark(), markMat);
        mark.GetTransform().SetLocalScale(Tune::arrowMarkScale);
        SceneObject& pivot = Objects::Create("roadR", &o.GetTransform());
        SceneObject& road = MeshObject("road", &pivot.GetTransform(), Meshes::UnitBox(), roadMat);
        ArrowUnit& unit = o.Add<ArrowUnit>();
        unit.arrow = &mark.GetTransform();
        unit.road = &road.GetTransform();
        unit.roadR = &pivot.GetTransform();
        unit.duration = Tune::arrowTurn;
        return o;
    });
}

Template ShatterTemplate() {
    auto mat = std::make_shared<Material>(Shaders::Glass);
    return Template([mat](Transform* parent) -> SceneObject& {
        SceneObject& o = Objects::Create("boom", parent);
        o.GetTransform().SetLocalScale(Tune::shatterScale);
        OrangeMest& effect = o.Add<OrangeMest>();
        for (int i = 0; i < 12; ++i) {
            SceneObject& piece =
                MeshObject("piece", &o.GetTransform(), Meshes::ShatterPiece(), mat);
            piece.GetTransform().SetLocalScale(Vec3(0.0f));
            effect.listTrans.push_back(&piece.GetTransform());
        }
        effect.boomMat = mat;
        effect.duration = Tune::shatterTime;
        effect.speedMin = Tune::shatterSpeedMin;
        effect.speedMax = Tune::shatterSpeedMax;
        return o;
    });
}

std::vector<ColorData> Palette() {
    return {
        {{1.0f, 0.80f, 0.82f, 1.0f}, {0.96f, 0.66f, 0.72f, 1.0f}, {0.90f, 0.55f, 0.62f, 1.0f}},
        {{0.78f, 0.93f, 0.95f, 1.0f}, {0.60f, 0.84f, 0.89f, 1.0f}, {0.48f, 0.74f, 0.82f, 1.0f}},
        {{1.0f, 0.92f, 0.74f, 1.0f}, {0.98f, 0.82f, 0.58f, 1.0f}, {0.92f, 0.72f, 0.48f, 1.0f}},
        {{0.84f, 0.80f, 0.98f, 1.0f}, {0.72f, 0.67f, 0.94f, 1.0f}, {0.62f, 0.57f, 0.88f, 1.0f}},
    };
}

PlayerControl& BuildBall(const Sets& sets) {
    auto mat = std::make_shared<Material>(Shaders::Ball);
    const auto sphere = Meshes::Sphere(16, 24);
    SceneObject& ball = MeshObject("Player", nullptr, sphere, mat);
    ball.tag = "Player";
    ball.GetTransform().SetPosition(Tune::ballStart);
    PlayerControl& player = ball.Add<PlayerControl>();
    player.speed = Tune::ballSpeed;
    player.speedR = Tune::ballSpin;
    player.isTest = false;
    player.playerMat = mat;
    player.c1 = sets.one.ball;
    player.c2 = sets.two.ball;
    if (sets.marks) {
        ColorMark& mark = ball.Add<ColorMark>();
        mark.set1 = sets.one.ball;
        mark.set2 = sets.two.ball;
        mark.mat = mat;
    }
    player.duration = Tune::colourFade;
    for (const SkinTable::Row& row : SkinTable::Rows()) {
        player.MeshFor(row.shape) = SkinMeshes::Of(row.shape);
    }
    return player;
}

// The gradient quad hangs under the camera, facing it just inside the far clip, so it stays
// behind everything whatever the camera does.
void BuildBackdrop(Camera& cam) {
    SceneObject& o = Objects::Create("Backdrop", &cam.GetTransform());
    o.GetTransform().SetLocalPosition({0.0f, 0.0f, cam.farClip - Tune::backdropInset});
    QuadCenterColor& quad = o.Add<QuadCenterColor>();
    quad.bgMat = std::make_shared<Material>(Shaders::Vertex);
    const std::array<Color*, 12> colours{&quad.color0, &quad.color1, &quad.color2,  &quad.color3,
                                         &quad.color4, &quad.color5, &quad.color6,  &quad.color7,
                                         &quad.color8, &quad.color9, &quad.color10, &quad.color11};
    for (size_t k = 0; k < colours.size(); ++k) {
        *colours[k] = Look::backdrop[k];
    }
    quad.edge = Look::backdropEdge;
    quad.f = Look::backdropBand;
    o.Add<BgScale>();
}

CameraController& BuildCamera() {
    SceneObject& rig = Objects::Create("CameraRig");
    Transform& t = rig.GetTransform();
    t.SetEulerAngles(Tune::cameraAngles);
    const Vec3 back = t.TransformDirection({0.0f, 0.0f, -1.0f}) * Tune::cameraDistance;
    // Moving the view by -s puts the followed point at s on screen.
    const Vec3 across = t.TransformDirection({1.0f, 0.0f, 0.0f}) * -Tune::cornerOnScreen.x +
                        t.TransformDirection({0.0f, 1.0f, 0.0f}) * -Tune::cornerOnScreen.y;
    t.SetPosition(Tune::ballStart + back + across);
    CameraController& follow = rig.Add<CameraController>();
    follow.speed = Tune::cameraEase;
    follow.allow = false;

    SceneObject& view = Objects::Create("Main Camera", &t);
    Camera& cam = view.Add<Camera>();
    cam.orthographicSize = Tune::cameraSize;
    cam.background = Look::backdrop[9];
    cam.fogTop = Look::fogTop;
    cam.fogBottom = Look::fogBottom;
    Camera::SetMain(&cam);
    BuildBackdrop(cam);
    return follow;
}

// A plain stretch under the waiting ball, from its start to the first road piece, so the ball
// stands on something before the first corner. It carries no collider and is in no list: the
// ball's way and what it meets are the road's alone. It sinks with the first piece.
void BuildStartPad(const RoadControl& road) {
    const float length = GameDefine::roadDistance + GameDefine::roadWidth;
    SceneObject& pad =
        MeshObject("StartPad", nullptr, Meshes::UnitBox(), PlainMaterial(Look::road));
    // The road starts at the origin and its first leg runs along +z.
    pad.GetTransform().SetPosition({0.0f, 0.0f, GameDefine::roadDistance * 0.5f});
    pad.GetTransform().SetLocalScale({GameDefine::roadWidth, GameDefine::roadTall, length});
    pad.Add<SinkWith>().findPiece = [&road] {
        return &road.listRoadActive.front()->GetTransform();
    };
}
} // namespace

void BuildMainScene() {
    const Sets sets = ChosenSets();
    SceneObject& registryObject = Objects::Create("MainObjControl");
    MainObjControl& registry = registryObject.Add<MainObjControl>();

    RoadControl& road = Objects::Create("RoadControl").Add<RoadControl>();
    road.roadTemplate = RoadTemplate();
    road.firstRoads = 1;
    road.Turn = RoadControl::turn::left;

    ColorBlockControl& glass = Objects::Create("ColorBlockControl").Add<ColorBlockControl>();
    glass.blockTemplate = GlassTemplate(sets);
    glass.tall = Tune::glassTall;
    glass.width = Tune::glassWidth;
    glass.size = Tune::glassSize;

    ColorControl& palette = Objects::Create("ColorControl").Add<ColorControl>();
    palette.data = Palette();

    ArrowControl& arrows = Objects::Create("ArrowControl").Add<ArrowControl>();
    arrows.arrowTemplate = ArrowTemplate();
    arrows.f = Tune::arrowSide;

    PlayerControl& player = BuildBall(sets);

    BoomControl& booms = Objects::Create("BoomControl").Add<BoomControl>();
    booms.boomTemplate = ShatterTemplate();
    booms.playercontrol = &player;

    CameraController& camera = BuildCamera();

    BuildStartPad(road);

    registry.colorControl = &palette;
    registry.boomControl = &booms;
    registry.roadCrt = &road;
    registry.playerCrt = &player;
    registry.camCrt = &camera;
    registry.colorBlockCrt = &glass;
    registry.arrowCrt = &arrows;
}
