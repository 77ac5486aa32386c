#include "actors/OrangeMest.h"

#include "actors/BoomControl.h"
#include "actors/PlayerControl.h"
#include "platform/Random.h"
#include "platform/Rendering.h"
#include "platform/Time.h"
#include "world/MainObjControl.h"

#include <array>
#include <cstddef>

namespace {
constexpr size_t kPieces = 12;

// Where piece (row, column) starts, in the effect's own frame.
Vec3 PieceStart(int row, int column) {
    return {-0.375f + 0.25f * float(column), -0.33f + 0.33f * float(row), 0.0f};
}

// The pieces fly straight out of the centre. No piece sits at the centre, so no direction is
// zero.
const std::array<Vec3, kPieces>& PieceDirections() {
    static const std::array<Vec3, kPieces> directions = [] {
        std::array<Vec3, kPieces> made{};
        for (size_t i = 0; i < kPieces; ++i) {
            made[i] = glm::normalize(PieceStart(int(i / 4), int(i % 4)));
        }
        return made;
    }();
    return directions;
}
} // namespace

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
    Paint(*blockMat);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            Transform* piece = listTrans[size_t(4) * size_t(r) + size_t(c)];
            piece->SetLocalPosition(PieceStart(r, c));
            piece->SetLocalScale(scale);
        }
    }
    StartRoutine(Fly());
    StartRoutine(WaitReturn());
}

void OrangeMest::Paint(const Material& blockMat) {
    static constexpr std::array<const char*, 3> kNames{"_FrontColor", "_TopColor", "_LeftColor"};
    for (size_t i = 0; i < kNames.size(); ++i) {
        const Color color = blockMat.GetColor(kNames[i]);
        if (painted) {
            boomMat->SetColor(places[i], color);
        } else {
            places[i] = boomMat->SetColor(kNames[i], color);
        }
    }
    painted = true;
}

Routine OrangeMest::Fly() {
    // One routine for the twelve pieces: they start, step and land on the same frames; the
    // speeds are drawn in grid order.
    std::array<Vec3, kPieces> velocity{};
    for (size_t i = 0; i < kPieces; ++i) {
        const float speed = Random::Range(speedMin, speedMax);
        velocity[i] = PieceDirections()[i] * speed;
    }
    float timeJumpCounter = 0.0f;
    while (timeJumpCounter < duration) {
        timeJumpCounter += Time::Step();
        const Vec3 shrunk = Lerp(scale, Vec3(0.0f), timeJumpCounter / duration);
        for (size_t i = 0; i < kPieces; ++i) {
            Transform* box = listTrans[i];
            box->SetLocalPosition(box->LocalPosition() + velocity[i] * Time::Step());
            box->SetLocalScale(shrunk);
        }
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
