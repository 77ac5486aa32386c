#include "actors/OrangeMest.h"

#include "actors/BoomControl.h"
#include "actors/PlayerControl.h"
#include "platform/Random.h"
#include "platform/Rendering.h"
#include "platform/Time.h"
#include "world/MainObjControl.h"

void OrangeMest::Boom(Transform& trans) {
    GetTransform().SetPosition(trans.Position());
    // A pane that spans the world X axis is exactly `size` 1.2 wide along x.
    GetTransform().SetEulerAngles(trans.LocalScale().x == 1.2f ? Vec3(0.0f) : R);
    Reset(trans.Owner().Get<MeshRenderer>()->DrawMaterial());
}

void OrangeMest::PlayerBoom(bool isLeft, const Material* blockMat) {
    GetTransform().SetPosition(MainObjControl::Current().playerCrt->GetTransform().Position());
    GetTransform().SetLocalScale({0.8f, 0.8f, 0.3f});
    GetTransform().SetEulerAngles(isLeft ? Vec3(0.0f) : R);
    Reset(blockMat);
}

void OrangeMest::Reset(const Material* blockMat) {
    boomMat->SetColor("_FrontColor", blockMat->GetColor("_FrontColor"));
    boomMat->SetColor("_TopColor", blockMat->GetColor("_TopColor"));
    boomMat->SetColor("_LeftColor", blockMat->GetColor("_LeftColor"));
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            const float x = -0.375f + 0.25f * float(c);
            const float y = -0.33f + 0.33f * float(r);
            Transform* piece = listTrans[size_t(4) * size_t(r) + size_t(c)];
            piece->SetLocalPosition({x, y, 0.0f});
            piece->SetLocalScale(scale);
            StartRoutine(Jump(piece, {x, y, 0.0f}));
        }
    }
    StartRoutine(WaitReturn());
}

Routine OrangeMest::Jump(Transform* box, Vec3 direct) {
    float timeJumpCounter = 0.0f;
    const float speed = Random::Range(speedMin, speedMax);
    // No piece sits at the centre, so the direction is never zero.
    direct = glm::normalize(direct);
    while (timeJumpCounter < duration) {
        timeJumpCounter += Time::Step();
        box->SetLocalPosition(box->LocalPosition() + direct * speed * Time::Step());
        box->SetLocalScale(Lerp(scale, Vec3(0.0f), timeJumpCounter / duration));
        co_await NextFrame{};
    }
}

Routine OrangeMest::WaitReturn() {
    co_await WaitSeconds(1.2f * duration);
    // Not hidden: the pieces are already at zero scale.
    SetBoom();
}

void OrangeMest::SetBoom() {
    MainObjControl::Current().boomControl->SetBoom(&Owner());
}
