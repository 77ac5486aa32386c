#pragma once
#include "platform/Engine.h"
#include "platform/Math.h"

#include <cstdint>
#include <vector>

class ArrowUnit;
class BlockUnit;
class Material;

// The endless road of one run: a rolling window of corners, their segments, bonus roads and
// glass panes. The ball calls PlayerCall each time it leaves a corner.
class RoadControl : public Behaviour {
public:
    // Heading of the next segment; the road never heads towards -z.
    enum class turn : int32_t { left = 0, right = 1, forward = 2 };

    const char* ClassName() const override { return "RoadControl"; }
    int ExecutionOrder() const override { return -200; }
    void OnCreate() override;

    // Needs at least three points: places the arrow for the corner ahead, drops the point
    // behind and appends a new hidden corner.
    void PlayerCall();
    // `isUp`: the new pieces stand at their final heights at once, else hidden below.
    void AddNewPoint(bool isUp);
    // Drops the point behind; sinks its pieces, and `leaving` (an arrow, or null) with them.
    void RemovePoint(ArrowUnit* leaving);
    // World position of the bonus glass at the corner the ball has just reached.
    Vec3 GetEndPos() const;
    // Material of the path glass past the corner just reached (the ball's colour set).
    const Material* GetEndMat() const;

    // The heading that follows `current` for a uniform draw `v` in [0, 1].
    static turn NextTurn(turn current, float v);

    Template roadTemplate;
    // Points appended after the two fixed start points; must be 1.
    int firstRoads = 1;
    // Idle road pieces that have finished sinking; the last returned is taken first.
    std::vector<SceneObject*> listRoadDisable;
    // Path segments in travel order, oldest first.
    std::vector<SceneObject*> listRoadActive;
    // Bonus roads in travel order, one per corner.
    std::vector<SceneObject*> listBonusActive;
    // Road points (y = 0); index 0 is the corner the ball is heading for or stands on.
    std::vector<Vec3> listPointActive;
    // Glass type per point: true = colour set 1.
    std::vector<bool> listType;
    // Path glass, indexed like the points: block i stands on the segment leaving point i.
    std::vector<BlockUnit*> listBlock;
    // Bonus glass, same order as listBonusActive.
    std::vector<BlockUnit*> listBlockBonus;

private:
    void CreateFirstRoad();
    void RandTurn();
    void CreatePath(Vec3 startPoint, Vec3 endPoint, bool isType1, bool isUp);
    void CreateRoadBounus(Vec3 p1, Vec3 p2, Vec3 p3, bool isType1, bool isUp);
    SceneObject* GetRoad();
    // Places a piece leaving `a` along `d` with own length `length`, and its glass pane.
    BlockUnit* PlacePiece(SceneObject& piece, Vec3 a, Vec3 d, float length, bool isType1,
                          bool isUp);

    int countDisable = 0;

public:
    turn Turn = turn::left;
};
