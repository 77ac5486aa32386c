/*
 * Lends pooled shatter effects to panes and the ball: GetBoom takes one out, the effect flies,
 * then hands itself back through SetBoom, and a pane's shatter also starts the zoom punch.
 */
#include "actors/BoomControl.h"

#include "actors/OrangeMest.h"
#include "actors/PlayerControl.h"
#include "platform/Rendering.h"
#include "platform/Time.h"

namespace {
constexpr float punchSize = 14.0f;
constexpr float restingSize = 16.5f;
// Fraction of the way per second; at 60 fps each half of the punch goes halfway.
constexpr float punchRate = 30.0f;
} // namespace

std::span<const NamedOperation> BoomControl::Operations() const {
    static const NamedOperation ops[] = {HUEROLL_OPERATION(BoomControl, ZoomOut)};
    return ops;
}

void BoomControl::ShowBoom(Transform& trans) {
    GetBoom()->Get<OrangeMest>()->Boom(trans);
    Camera* cam = Camera::Main();
    // From rest at 60 fps, 16.5 becomes 15.25 here, and ZoomOut then brings it to 15.875.
    cam->orthographicSize = Lerp(cam->orthographicSize, punchSize, punchRate * Time::Step());
    CallLater("ZoomOut", 0.03f);
    playercontrol->IncreaseSpeed();
}

void BoomControl::ZoomOut() {
    Camera* cam = Camera::Main();
    cam->orthographicSize = Lerp(cam->orthographicSize, restingSize, punchRate * Time::Step());
}

void BoomControl::ShowPlayerBoom(bool isLeft, const Material* blockMat) {
    GetBoom()->Get<OrangeMest>()->PlayerBoom(isLeft, blockMat);
}

SceneObject* BoomControl::GetBoom() {
    // Spawns only when every pooled effect is out, so the pool grows to meet the busiest moment.
    if (listBoom.empty()) {
        return &Objects::Spawn(boomTemplate);
    }
    SceneObject* boom = listBoom.back();
    listBoom.pop_back();
    return boom;
}

void BoomControl::SetBoom(SceneObject* boom) {
    listBoom.push_back(boom);
}
