#include "world/RoadControl.h"

#include "effects/EffectControl.h"
#include "platform/Random.h"
#include "platform/Rendering.h"
#include "platform/Time.h"
#include "world/ArrowControl.h"
#include "world/ArrowUnit.h"
#include "world/BlockUnit.h"
#include "world/ColorBlockControl.h"
#include "world/GameDefine.h"
#include "world/MainObjControl.h"

#include <utility>

namespace {
constexpr float hiddenRoadY = -8.0f;
constexpr float shownBlockY = 2.4f;

// A glass type drawn by coin: true exactly when the draw is strictly above one half.
bool DrawType() {
    return Random::Value() > 0.5f;
}

Vec3 WithY(Vec3 p, float y) {
    return {p.x, y, p.z};
}

// The move that sinks a piece out of sight, then calls `arrived`.
EffectControl::Leg Sink(SceneObject& piece, EffectControl::Callback0 arrived) {
    return {&piece, WithY(piece.GetTransform().Position(), hiddenRoadY), 1.0f, std::move(arrived)};
}
// The arrow of the corner behind sinks out of sight, then goes back to the arrows' pool.
EffectControl::Leg ArrowSink(ArrowUnit& arrow) {
    return {&arrow.Owner(), WithY(arrow.GetTransform().Position(), ArrowControl::sunkArrowY), 1.0f,
            [&arrow] { MainObjControl::Current().arrowCrt->SetArrow(&arrow); }};
}
} // namespace

void RoadControl::OnCreate() {
    CreateFirstRoad();
    RandTurn();
}

void RoadControl::CreateFirstRoad() {
    listPointActive.push_back({0.0f, 0.0f, 0.0f});
    listPointActive.push_back({0.0f, 0.0f, 14.0f});
    listType.push_back(DrawType());
    listType.push_back(DrawType());
    CreatePath(listPointActive[0], listPointActive[1], listType[0], true);
    for (int i = 0; i < firstRoads; ++i) {
        AddNewPoint(true);
    }
}

RoadControl::turn RoadControl::NextTurn(turn current, float v) {
    switch (current) {
    case turn::left:
        return v > 0.5f ? turn::forward : turn::left;
    case turn::right:
        return v > 0.5f ? turn::forward : turn::right;
    case turn::forward:
        break;
    }
    if (v > 0.66f) {
        return turn::forward;
    }
    return v > 0.33f ? turn::left : turn::right;
}

void RoadControl::RandTurn() {
    Turn = NextTurn(Turn, Random::Value());
    // The road's start draws two headings in a row, which can turn a sideways run straight
    // back on itself: a corner whose true road no arrow can show. Such a heading goes forward.
    const size_t count = listPointActive.size();
    if (count >= 2) {
        const float lastStep = listPointActive[count - 1].x - listPointActive[count - 2].x;
        if ((Turn == turn::left && lastStep > 0.0f) || (Turn == turn::right && lastStep < 0.0f)) {
            Turn = turn::forward;
        }
    }
}

void RoadControl::AddNewPoint(bool isUp) {
    const float r = GameDefine::roadRandSize();
    Vec3 step{0.0f};
    switch (Turn) {
    case turn::left:
        step = {-r, 0.0f, 0.0f};
        break;
    case turn::forward:
        step = {0.0f, 0.0f, r};
        break;
    case turn::right:
        step = {r, 0.0f, 0.0f};
        break;
    }
    listPointActive.push_back(listPointActive.back() + step);
    listType.push_back(DrawType());

    const size_t count = listPointActive.size();
    const Vec3 p1 = listPointActive[count - 3];
    const Vec3 p2 = listPointActive[count - 2];
    const Vec3 p3 = listPointActive[count - 1];

    if (listRoadActive.size() >= 3) {
        // Raise what the previous call placed hidden: the corner ahead comes into view.
        SceneObject& road = *listRoadActive.back();
        SceneObject& bonus = *listBonusActive.back();
        SceneObject& block = listBlock.back()->Owner();
        SceneObject& blockBonus = listBlockBonus.back()->Owner();
        // One routine for the four: they start together and nothing runs between their steps.
        StartRoutine(EffectControl::MoveTogether({{
            {&road, WithY(road.GetTransform().Position(), 0.0f), 0.4f, nullptr},
            {&bonus, WithY(bonus.GetTransform().Position(), 0.0f), 0.4f, nullptr},
            {&block, WithY(block.GetTransform().Position(), shownBlockY), 0.6f, nullptr},
            {&blockBonus, WithY(blockBonus.GetTransform().Position(), shownBlockY), 0.6f, nullptr},
        }}));
        MainObjControl::Current().arrowCrt->MoveUpArrow();
    }

    const bool type = listType[count - 2];
    CreatePath(p2, p3, type, isUp);
    CreateRoadBounus(p1, p2, p3, !type, isUp);
    RandTurn();
}

void RoadControl::RemovePoint(ArrowUnit* leaving) {
    // The path glass stays with the ball's colour routine, which returns it to the pool.
    listPointActive.erase(listPointActive.begin());
    listType.erase(listType.begin());
    listBlock.erase(listBlock.begin());

    ++countDisable;
    if (countDisable < 3) {
        if (leaving) {
            StartRoutine(EffectControl::MoveTogether({{ArrowSink(*leaving)}}));
        }
        return;
    }
    --countDisable;

    SceneObject* road = listRoadActive.front();
    SceneObject* bonus = listBonusActive.front();
    BlockUnit* block = listBlockBonus.front();
    listRoadActive.erase(listRoadActive.begin());
    listBonusActive.erase(listBonusActive.begin());
    listBlockBonus.erase(listBlockBonus.begin());
    // Each back to its pool only once it has arrived, so that no moving piece is handed out.
    EffectControl::Leg roadSink = Sink(*road, [this, road] { listRoadDisable.push_back(road); });
    EffectControl::Leg bonusSink =
        Sink(*bonus, [this, bonus] { listRoadDisable.push_back(bonus); });
    EffectControl::Leg blockSink =
        Sink(block->Owner(), [block] { MainObjControl::Current().colorBlockCrt->SetBlock(block); });
    // The arrow first, as it was started first when it sank on its own.
    StartRoutine(EffectControl::MoveTogether(
        leaving ? EffectControl::Legs{ArrowSink(*leaving), std::move(roadSink),
                                      std::move(bonusSink), std::move(blockSink)}
                : EffectControl::Legs{
                      std::move(roadSink), std::move(bonusSink), std::move(blockSink), {}}));
}

void RoadControl::PlayerCall() {
    const size_t count = listPointActive.size();
    RemovePoint(MainObjControl::Current().arrowCrt->SetNewArrow(
        listPointActive[count - 3], listPointActive[count - 2], listPointActive[count - 1]));
    AddNewPoint(false);
}

Vec3 RoadControl::GetEndPos() const {
    return listBlockBonus[listBlockBonus.size() - 2]->GetTransform().Position();
}

const Material* RoadControl::GetEndMat() const {
    return listBlock[0]->Owner().Get<MeshRenderer>()->DrawMaterial();
}

void RoadControl::CreatePath(Vec3 startPoint, Vec3 endPoint, bool isType1, bool isUp) {
    SceneObject* piece = GetRoad();
    listRoadActive.push_back(piece);

    Vec3 d{0.0f, 0.0f, 1.0f};
    float length = (endPoint.z - startPoint.z) - GameDefine::roadDistance;
    if (startPoint.x < endPoint.x) {
        d = {1.0f, 0.0f, 0.0f};
        length = (endPoint.x - startPoint.x) - GameDefine::roadDistance;
    } else if (startPoint.x > endPoint.x) {
        d = {-1.0f, 0.0f, 0.0f};
        length = (startPoint.x - endPoint.x) - GameDefine::roadDistance;
    }
    listBlock.push_back(PlacePiece(*piece, startPoint, d, length, isType1, isUp));
}

void RoadControl::CreateRoadBounus(Vec3 p1, Vec3 p2, Vec3 p3, bool isType1, bool isUp) {
    SceneObject* piece = GetRoad();
    piece->name = "roadX";
    listBonusActive.push_back(piece);

    // The branch the path does not take: straight on at a turn, a turn where the path goes on.
    Vec3 d{1.0f, 0.0f, 0.0f};
    // One branch per shape of corner, as the rules list them, even where two act alike.
    // NOLINTBEGIN(bugprone-branch-clone)
    if (p1.z == p3.z) {
        d = {0.0f, 0.0f, 1.0f};
    } else if (p1.x == p3.x) {
        d = {-1.0f, 0.0f, 0.0f};
    } else if (p1.x == p2.x) {
        d = {0.0f, 0.0f, 1.0f};
    } else if (p1.x > p2.x) {
        d = {-1.0f, 0.0f, 0.0f};
    }
    // NOLINTEND(bugprone-branch-clone)
    const float length = GameDefine::roadRandSize();
    listBlockBonus.push_back(PlacePiece(*piece, p2, d, length, isType1, isUp));
}

BlockUnit* RoadControl::PlacePiece(SceneObject& piece, Vec3 a, Vec3 d, float length, bool isType1,
                                   bool isUp) {
    const bool alongX = d.x != 0.0f;
    const Vec3 centre =
        a + d * (GameDefine::roadDistance + (length * 0.5f + GameDefine::roadWidth * 0.5f));
    Transform& t = piece.GetTransform();
    t.SetLocalScale(alongX ? Vec3(length, GameDefine::roadTall, GameDefine::roadWidth)
                           : Vec3(GameDefine::roadWidth, GameDefine::roadTall, length));
    t.SetPosition(isUp ? centre : WithY(centre, hiddenRoadY));

    const Vec3 blockPos = a + d * GameDefine::blockDistance;
    return MainObjControl::Current().colorBlockCrt->GetBlock(blockPos, isType1, alongX, isUp);
}

SceneObject* RoadControl::GetRoad() {
    if (listRoadDisable.empty()) {
        return &Objects::Spawn(roadTemplate);
    }
    SceneObject* piece = listRoadDisable.back();
    listRoadDisable.pop_back();
    return piece;
}
