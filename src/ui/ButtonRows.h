#pragma once
// Lays its object's children out in centred rows, the rows balanced, as many to a row as fit at
// the spacing their touch targets need: the home screen's five and four when held upright, and
// three rows of three in a view that may be a phone held sideways, where each target spans more
// of the view. What stands above the rows rises by the rows added.
#include "platform/Engine.h"
#include "platform/Ui.h"

#include <vector>

class ButtonRows : public Behaviour {
public:
    const char* ClassName() const override { return "ButtonRows"; }
    void OnFrame() override;

    // The centre of the lowest row, from the object's centre, and the least spacing of the
    // buttons' centres either way, canvas units.
    float lowestRow = 0.0f;
    Vec2 spacing{0.0f};
    int mostInRow = 1;
    // The width the rows may take.
    float width = 0.0f;
    // Widgets above the rows, placed for the rows at `spacing`.
    std::vector<RectTransform*> above;

private:
    int RowsAt(float step, int count) const;

    float placedFor = -1.0f;
    std::vector<float> aboveHeights;
};
