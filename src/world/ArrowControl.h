#pragma once
#include "platform/Engine.h"
#include "platform/Math.h"

#include <array>
#include <vector>

class ArrowUnit;

// Places the turn arrow at the corner ahead, keeps the arrow pool, answers the direction the
// current arrow shows and swings it on each tap during a run.
class ArrowControl : public Behaviour {
public:
    const char* ClassName() const override { return "ArrowControl"; }
    // Before the screens (0): the home screen's start tap switches the state to Ingame within
    // its own handler, and that tap must not also swing the first arrow.
    int ExecutionOrder() const override { return -10; }
    void OnCreate() override;
    void OnFrame() override;

    // A new current arrow at corner p2, reached from p1 and left toward p3. Returns the oldest
    // arrow still standing, now leaving, or null: the caller sinks it to `sunkArrowY` with its
    // own sinks and hands it back with SetArrow.
    ArrowUnit* SetNewArrow(Vec3 p1, Vec3 p2, Vec3 p3);
    // Raises the current arrow to road level over 0.5 s.
    void MoveUpArrow();
    // (-1, 0, 0), (0, 0, 1) or (1, 0, 0): the road the current arrow shows, from the moment of
    // the tap on (the mark may still be turning).
    Vec3 GetDirect() const;
    void SetArrow(ArrowUnit* arrow);

    // Height of an arrow out of sight: where a new one waits and an old one sinks to.
    static constexpr float sunkArrowY = -5.5f;

    Template arrowTemplate;
    // Sideways distance of the arrow mark from the corner, world units.
    float f = 1.2f;
    // Idle arrows: taken from the front, returned at the end.
    std::vector<ArrowUnit*> listArrowDisable;
    // Arrows placed before the current one that still stand, oldest first.
    std::vector<ArrowUnit*> listArrowActive;
    ArrowUnit* currentArrow = nullptr;
    // The current arrow's choice: entry 0 is always `foward`, entry 1 `left` or `right`.
    std::array<Vec3, 2> listDirect{};
    // Arrow rotations, Euler degrees: toward -X, +X and +Z.
    Vec3 left{0.0f};
    Vec3 right{0.0f};
    Vec3 foward{0.0f};
    // Set by the failed corner test; taps are ignored from then on.
    bool isGameOver = false;
    // The current arrow shows listDirect[0].
    bool isDirect0 = false;

private:
    ArrowUnit* GetArrow();
    ArrowUnit* CheckArrow();

    // The scene's first arrow stands at road level at once.
    bool isFirst = true;
};
