/*
 * Compares the touch target for the screen size with the one last placed for, and only on a change
 * spreads the children that have a RectTransform over rows and shifts the widgets above.
 */
#include "ui/ButtonRows.h"

#include "platform/Input.h"

#include <algorithm>

int ButtonRows::RowsAt(float step, int count) const {
    const int fit = std::clamp(int(width / step), 1, mostInRow);
    return (count + fit - 1) / fit;
}

void ButtonRows::OnFrame() {
    const float target = Ui::MinTarget(Input::ScreenSize());
    if (target == placedFor) {
        return;
    }
    placedFor = target;
    std::vector<RectTransform*> buttons;
    for (Transform* child : GetTransform().Children()) {
        if (auto* rect = child->Owner().Get<RectTransform>()) {
            buttons.push_back(rect);
        }
    }
    const Vec2 step = glm::max(spacing, Vec2(target));
    const int count = int(buttons.size());
    const int rows = RowsAt(step.x, count);
    // Rounding up again evens the rows: nine buttons with four fitting take three rows, so three
    // each rather than four, four and one.
    const int perRow = (count + rows - 1) / rows;
    for (int i = 0; i < count; ++i) {
        const int row = i / perRow;
        const int inRow = std::min(perRow, count - row * perRow);
        const float column = float(i % perRow) - float(inRow - 1) * 0.5f;
        buttons[size_t(i)]->anchoredPosition = {column * step.x,
                                                lowestRow + step.y * float(rows - 1 - row)};
    }
    // Taken once, before the first lift, so later lifts start from the original heights and don't
    // pile up.
    if (aboveHeights.empty()) {
        for (const RectTransform* rect : above) {
            aboveHeights.push_back(rect->anchoredPosition.y);
        }
    }
    const float lift = step.y * float(rows - RowsAt(spacing.x, count));
    for (size_t i = 0; i < above.size(); ++i) {
        above[i]->anchoredPosition.y = aboveHeights[i] + lift;
    }
}
