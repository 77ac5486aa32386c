#include "scenes/MainScene.h"

#include "actors/ArrowControl.h"
#include "actors/ArrowUnit.h"
#include "actors/BoomControl.h"
#include "actors/CameraController.h"
#include "actors/OrangeMest.h"
#include "actors/PlayerControl.h"
#include "platform/Rendering.h"
#include "scenes/Meshes.h"
#include "world/BlockUnit.h"
#include "world/ColorBlockControl.h"
#include "world/ColorControl.h"
#include "world/MainObjControl.h"
#include "world/RoadControl.h"

#include <memory>

namespace {
// Palette of the run world. The ball's two colours match the two glass sets.
namespace Look {
const Color road{0.99f, 0.86f, 0.80f, 1.0f};
const Color arrowMark{0.33f, 0.30f, 0.45f, 1.0f};
// Glass type true: coral.
const Color ball1{1.0f, 0.45f, 0.53f, 1.0f};
const Color glassTop1{1.0f, 0.62f, 0.68f, 0.75f};
const Color glassLeft1{0.96f, 0.47f, 0.56f, 0.75f};
const Color glassFront1{0.88f, 0.36f, 0.47f, 0.75f};
// Glass type false: teal.
const Color ball2{0.22f, 0.74f, 0.80f, 1.0f};
const Color glassTop2{0.52f, 0.88f, 0.92f, 0.75f};
const Color glassLeft2{0.30f, 0.76f, 0.84f, 0.75f};
const Color glassFront2{0.20f, 0.62f, 0.72f, 0.75f};
} // namespace Look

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
constexpr float cameraEase = 2.5f;
// Looking down at the road from behind-above; diagonal, so that sideways legs stay in the
// narrow portrait frame.
constexpr Vec3 cameraAngles{40.0f, 45.0f, 0.0f};
// Back along the view ray from the ball's start; an orthographic view only needs it clear of
// the road.
constexpr float cameraDistance = 40.0f;
constexpr float cameraSize = 16.5f;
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

Template GlassTemplate() {
    auto mat = std::make_shared<Material>(Shaders::Glass);
    return Template([mat](Transform* parent) -> SceneObject& {
        SceneObject& o = MeshObject("glass", parent, Meshes::UnitBox(), mat);
        BlockUnit& unit = o.Add<BlockUnit>();
        unit.top1 = Look::glassTop1;
        unit.left1 = Look::glassLeft1;
        unit.front1 = Look::glassFront1;
        unit.top2 = Look::glassTop2;
        unit.left2 = Look::glassLeft2;
        unit.front2 = Look::glassFront2;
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

PlayerControl& BuildBall() {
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
    player.c1 = Look::ball1;
    player.c2 = Look::ball2;
    player.duration = Tune::colourFade;
    // TODO: the skin shapes; until they exist every skin keeps the ball's sphere.
    player.newMeshCube = sphere;
    player.newMeshCapsule = sphere;
    player.newMeshSphere = sphere;
    player.newMeshSpike = sphere;
    player.newMeshThorus = sphere;
    player.newMeshCylinder = sphere;
    player.newMeshBucky = sphere;
    return player;
}

CameraController& BuildCamera() {
    SceneObject& rig = Objects::Create("CameraRig");
    rig.GetTransform().SetEulerAngles(Tune::cameraAngles);
    const Vec3 forward = rig.GetTransform().TransformDirection({0.0f, 0.0f, 1.0f});
    rig.GetTransform().SetPosition(Tune::ballStart - forward * Tune::cameraDistance);
    CameraController& follow = rig.Add<CameraController>();
    follow.speed = Tune::cameraEase;
    follow.allow = false;

    SceneObject& view = Objects::Create("Main Camera", &rig.GetTransform());
    Camera& cam = view.Add<Camera>();
    cam.orthographicSize = Tune::cameraSize;
    Camera::SetMain(&cam);
    return follow;
}
} // namespace

void BuildMainScene() {
    SceneObject& registryObject = Objects::Create("MainObjControl");
    MainObjControl& registry = registryObject.Add<MainObjControl>();

    RoadControl& road = Objects::Create("RoadControl").Add<RoadControl>();
    road.roadTemplate = RoadTemplate();
    road.firstRoads = 1;
    road.Turn = RoadControl::turn::left;

    ColorBlockControl& glass = Objects::Create("ColorBlockControl").Add<ColorBlockControl>();
    glass.blockTemplate = GlassTemplate();
    glass.tall = Tune::glassTall;
    glass.width = Tune::glassWidth;
    glass.size = Tune::glassSize;

    ColorControl& palette = Objects::Create("ColorControl").Add<ColorControl>();
    palette.data = Palette();

    ArrowControl& arrows = Objects::Create("ArrowControl").Add<ArrowControl>();
    arrows.arrowTemplate = ArrowTemplate();
    arrows.f = Tune::arrowSide;

    PlayerControl& player = BuildBall();

    BoomControl& booms = Objects::Create("BoomControl").Add<BoomControl>();
    booms.boomTemplate = ShatterTemplate();
    booms.playercontrol = &player;

    CameraController& camera = BuildCamera();

    // Backdrop (effects): the vertex-colour gradient object goes here.

    registry.colorControl = &palette;
    registry.boomControl = &booms;
    registry.roadCrt = &road;
    registry.playerCrt = &player;
    registry.camCrt = &camera;
    registry.colorBlockCrt = &glass;
    registry.arrowCrt = &arrows;
}
