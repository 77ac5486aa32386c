#include "actors/PlayerControl.h"

#include "actors/BoomControl.h"
#include "actors/CameraController.h"
#include "audio/MainAudio.h"
#include "audio/TypeAudio.h"
#include "platform/Prefs.h"
#include "platform/Rendering.h"
#include "platform/Time.h"
#include "screens/InGameScript.h"
#include "screens/LostScript.h"
#include "screens/MainCanvas.h"
#include "skins/SkinTable.h"
#include "world/ArrowControl.h"
#include "world/BlockUnit.h"
#include "world/ColorBlockControl.h"
#include "world/GameDefine.h"
#include "world/MainObjControl.h"
#include "world/RoadControl.h"

#include <cmath>

namespace {
constexpr float maxSpeed = 14.0f;
constexpr float speedStep = 0.05f;
// The ball breaks the glass of the entered road this long after the corner.
constexpr float breakDelay = 0.4f;
// The ball stops this short of the wrong road's glass.
constexpr float deathRollShort = 0.6f;
constexpr float gameOverDelay = 0.1f;
const Vec3 parked{0.0f, -100.0f, 0.0f};
} // namespace

std::span<const NamedOperation> PlayerControl::Operations() const {
    static const NamedOperation ops[] = {HUEROLL_OPERATION(PlayerControl, Run)};
    return ops;
}

void PlayerControl::OnCreate() {
    RoadControl* road = MainObjControl::Current().roadCrt;
    startPoint = {0.0f, GetTransform().Position().y, 0.0f};
    targetPos = road->listPointActive[0] + startPoint;
    currentType = road->listType[0];
    HardChangeColor(currentType);
    isGameover = false;
    CheckMesh();
}

void PlayerControl::OnFrame() {
    CheckMesh();
}

void PlayerControl::Run() {
    StartRoutine(Go());
}

void PlayerControl::IncreaseSpeed() {
    if (speed < maxSpeed) {
        speed += speedStep;
    }
}

Routine PlayerControl::Go() {
    // Segment time, spin axis and time spent on the current segment.
    float duration = 0.0f;
    Vec3 direct{0.0f};
    float timer = 0.0f;
    while (!isGameover) {
        currentPos = targetPos;
        targetPos = MainObjControl::Current().roadCrt->listPointActive[1] + startPoint;
        if (isFirst) {
            isFirst = false;
        } else if (!isTest) {
            CheckGameOver(currentPos, targetPos);
        }
        if (isGameover) {
            // The death routine already runs on its own.
            co_return;
        }
        // Its first step takes the entered road's glass before PlayerCall drops it.
        StartRoutine(ChangeColor(MainObjControl::Current().roadCrt->listType[1]));
        MainObjControl::Current().camCrt->NewTarget(targetPos);
        MainObjControl::Current().roadCrt->PlayerCall();
        GetTransform().SetEulerAngles({0.0f, 0.0f, 0.0f});

        // Fixed for the segment: a speed change counts from the next segment on.
        if (currentPos.x != targetPos.x) {
            duration = std::abs(currentPos.x - targetPos.x) / speed;
            direct = targetPos.x < currentPos.x ? Vec3(0.0f, 0.0f, 1.0f) : Vec3(0.0f, 0.0f, -1.0f);
        } else {
            duration = std::abs(currentPos.z - targetPos.z) / speed;
            direct = {1.0f, 0.0f, 0.0f};
        }

        // Time past the corner is not carried into the next segment.
        timer = 0.0f;
        while (timer < duration) {
            timer += Time::Step();
            GetTransform().SetPosition(Lerp(currentPos, targetPos, timer / duration));
            GetTransform().Rotate(direct, speedR * Time::Step());
            co_await NextFrame{};
        }
    }
}

void PlayerControl::CheckGameOver(Vec3 pStart, Vec3 pEnd) {
    ArrowControl* arrows = MainObjControl::Current().arrowCrt;
    const Vec3 a = arrows->GetDirect();
    const Vec3 b = glm::normalize(pEnd - pStart);
    if (!ApproxEqual(a, b)) {
        isGameover = true;
        arrows->isGameOver = true;
        StartRoutine(GoDie());
    } else {
        MainCanvas::Main()->inGameScript->UpScoreTxt();
    }
}

void PlayerControl::HardChangeColor(bool isType1) {
    playerMat->SetColor("_Color", isType1 ? c1 : c2);
}

Routine PlayerControl::ChangeColor(bool isType1) {
    float timer = 0.0f;
    BlockUnit* unit = MainObjControl::Current().roadCrt->listBlock[0];
    const bool isFade = isType1 != currentType;
    co_await WaitSeconds(breakDelay);

    MainObjControl::Current().colorBlockCrt->SetBlock(unit);
    MainObjControl::Current().boomControl->ShowBoom(unit->GetTransform());
    MainAudio::Main()->PlaySound(TypeAudio::SoundScore);
    // Out of sight until the road takes it again.
    unit->GetTransform().SetPosition(parked);
    if (!isFade) {
        co_return;
    }

    // Always from the other type's colour, not from the colour on screen. `duration` is read
    // each step: the death roll may change it.
    const Color from = isType1 ? c2 : c1;
    const Color to = isType1 ? c1 : c2;
    Color newColor = from;
    while (timer < duration) {
        timer += Time::Step();
        newColor = LerpColor(from, to, timer / duration);
        playerMat->SetColor("_Color", newColor);
        co_await NextFrame{};
    }
    currentType = isType1;
}

Routine PlayerControl::GoDie() {
    float timer = 0.0f;
    const float distcane = GameDefine::blockDistance - deathRollShort;
    duration = distcane / speed;

    const Vec3 startPos = currentPos;
    const Vec3 endPos = MainObjControl::Current().roadCrt->GetEndPos();
    Vec3 roll{1.0f, 0.0f, 0.0f};
    Vec3 direct{0.0f, 0.0f, -1.0f};
    if (endPos.x == startPos.x) {
        roll = {0.0f, 0.0f, 1.0f};
        direct = {1.0f, 0.0f, 0.0f};
    } else if (endPos.x < startPos.x) {
        roll = {-1.0f, 0.0f, 0.0f};
        direct = {0.0f, 0.0f, 1.0f};
    }
    const Vec3 newEndPos = startPos + roll * distcane;
    GetTransform().SetEulerAngles({0.0f, 0.0f, 0.0f});

    while (timer < duration) {
        timer += Time::Step();
        GetTransform().SetPosition(Lerp(startPos, newEndPos, timer / duration));
        GetTransform().Rotate(direct, speedR * Time::Step());
        co_await NextFrame{};
    }

    GetTransform().SetPosition(newEndPos);
    MainAudio::Main()->PlaySound(TypeAudio::SoundStop);
    Owner().Get<MeshRenderer>()->enabled = false;
    const bool isleft = direct == Vec3(1.0f, 0.0f, 0.0f);
    const Material* blockMat = MainObjControl::Current().roadCrt->GetEndMat();
    MainObjControl::Current().boomControl->ShowPlayerBoom(isleft, blockMat);
    co_await WaitSeconds(gameOverDelay);

    MainCanvas::Main()->lostScript->GameOver();
}

std::shared_ptr<const Mesh>& PlayerControl::MeshFor(SkinShape shape) {
    switch (shape) {
    case SkinShape::Cube:
        return newMeshCube;
    case SkinShape::Capsule:
        return newMeshCapsule;
    case SkinShape::Sphere:
        return newMeshSphere;
    case SkinShape::Spike:
        return newMeshSpike;
    case SkinShape::Torus:
        return newMeshThorus;
    case SkinShape::Cylinder:
        return newMeshCylinder;
    case SkinShape::Bucky:
        break;
    }
    return newMeshBucky;
}

void PlayerControl::CheckMesh() {
    // The store is the only truth: read each frame, no caching; nothing can write it while the
    // rows are compared, so one read serves them all. Other values keep the mesh the ball has.
    const int32_t selected = SkinTable::Selected();
    for (const SkinTable::Row& row : SkinTable::Rows()) {
        if (selected != row.index) {
            continue;
        }
        // Set only when it changes: a copy of the shared mesh costs two atomic counts.
        std::shared_ptr<const Mesh>& mesh = Owner().Get<MeshFilter>()->mesh;
        if (mesh != MeshFor(row.shape)) {
            mesh = MeshFor(row.shape);
        }
    }
}
