/*
 * Puts a turnable arrow at each new corner and recycles those left behind. SetNewArrow lets
 * CheckArrow file the current arrow among the standing ones, takes another from the pool or spawns
 * it, and shows one of its two directions at random. A press in OnFrame flips isDirect0, which
 * GetDirect reads. MoveUpArrow works on the current arrow, so SetNewArrow must come first.
 */
#include "world/ArrowControl.h"

#include "audio/MainAudio.h"
#include "audio/TypeAudio.h"
#include "effects/EffectControl.h"
#include "persistence/Settings.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "world/ArrowUnit.h"
#include "world/MainState.h"

namespace {}

void ArrowControl::OnCreate() {
    listDirect = {};
    left = {0.0f, 0.0f, 0.0f};
    right = {0.0f, 180.0f, 0.0f};
    foward = {0.0f, 90.0f, 0.0f};
}

ArrowUnit* ArrowControl::GetArrow() {
    if (listArrowDisable.empty()) {
        return Objects::Spawn(arrowTemplate).Get<ArrowUnit>();
    }
    ArrowUnit* unit = listArrowDisable.front();
    listArrowDisable.erase(listArrowDisable.begin());
    return unit;
}

ArrowUnit* ArrowControl::CheckArrow() {
    if (currentArrow) {
        listArrowActive.push_back(currentArrow);
    }
    // The first two calls of SetNewArrow yield null here; the third finds two arrows listed and
    // gives up the first.
    if (listArrowActive.size() < 2) {
        return nullptr;
    }
    ArrowUnit* oldest = listArrowActive.front();
    listArrowActive.erase(listArrowActive.begin());
    return oldest;
}

ArrowUnit* ArrowControl::SetNewArrow(Vec3 p1, Vec3 p2, Vec3 p3) {
    // Must run before currentArrow is overwritten, or the previous arrow would never reach the
    // active list.
    ArrowUnit* leaving = CheckArrow();
    currentArrow = GetArrow();

    // The pair holds the two roads leaving p2; `side` puts the mark beside the corner.
    Vec3 side{0.0f, 0.0f, -1.0f};
    // One branch per shape of corner, as the rules list them, even where two act alike.
    // NOLINTBEGIN(bugprone-branch-clone)
    if (p1.z == p3.z) {
        listDirect[1] = p1.x <= p3.x ? right : left;
    } else if (p1.x == p3.x) {
        listDirect[1] = left;
        side = {1.0f, 0.0f, 0.0f};
    } else if (p1.x != p2.x) {
        // Arriving along x, entry 1 carries straight on: from p1.x = 5 to p2.x = 0 it is left,
        // toward -X.
        listDirect[1] = p1.x >= p2.x ? left : right;
    } else if (p2.x >= p3.x) {
        listDirect[1] = left;
        side = {1.0f, 0.0f, 0.0f};
    } else {
        // For p1 (0, 0, 0), p2 (0, 0, 5), p3 (5, 0, 5) the mark goes to x = -1.2, opposite the
        // road to p3.
        listDirect[1] = right;
        side = {-1.0f, 0.0f, 0.0f};
    }
    // NOLINTEND(bugprone-branch-clone)
    listDirect[0] = foward;

    if (isFirst) {
        currentArrow->GetTransform().SetPosition(p2);
        isFirst = false;
    } else {
        currentArrow->GetTransform().SetPosition({p2.x, sunkArrowY, p2.z});
    }

    const Vec3 s = side * f;
    currentArrow->arrow->SetLocalPosition({s.x, 2.81f, s.z});

    const int l = Random::Range(0, 2);
    currentArrow->arrow->SetEulerAngles(listDirect[size_t(l)]);
    currentArrow->roadR->SetEulerAngles(listDirect[size_t(l)]);
    isDirect0 = l == 0;
    return leaving;
}

void ArrowControl::MoveUpArrow() {
    const Vec3 p = currentArrow->GetTransform().Position();
    StartRoutine(EffectControl::Move(currentArrow->Owner(), {p.x, 0.0f, p.z}, 0.5f, nullptr));
}

Vec3 ArrowControl::GetDirect() const {
    const Vec3 shown = isDirect0 ? listDirect[0] : listDirect[1];
    // Exact comparison holds because the entries are copies of the angles set in OnCreate, not the
    // arrow's interpolated rotation.
    if (shown.y == 0.0f) {
        return {-1.0f, 0.0f, 0.0f};
    }
    if (shown.y == 180.0f) {
        return {1.0f, 0.0f, 0.0f};
    }
    return {0.0f, 0.0f, 1.0f};
}

void ArrowControl::SetArrow(ArrowUnit* arrow) {
    listArrowDisable.push_back(arrow);
}

void ArrowControl::OnFrame() {
    // Whatever lies under the pointer: a press on an on-screen control turns the arrow too.
    // Before the first corner is placed there is no arrow to turn.
    if (!Input::PointerPressed() || isGameOver ||
        MainState::GetState() != MainState::State::Ingame || !currentArrow ||
        currentArrow->roting) {
        // A press during a turn is dropped whole: StartRotate would ignore it, yet isDirect0 would
        // still flip and disagree with the arrow.
        return;
    }
    if (isDirect0) {
        currentArrow->StartRotate(listDirect[0], listDirect[1]);
    } else {
        currentArrow->StartRotate(listDirect[1], listDirect[0]);
    }
    isDirect0 = !isDirect0;
    Settings::SetTurnLearned(1);
    MainAudio::Main()->PlaySound(TypeAudio::SoundDown);
}
