/*
 * Checks where ButtonRows places nine buttons, and the prompt above them, at several screen sizes.
 * The test sets the size on the engine's input, runs one frame so the layout is applied, then
 * reads the anchored positions back.
 */
#include "ui/ButtonRows.h"
#include "engine/EngineCore.h"
#include "platform/Ui.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Nine buttons under a panel laid out by ButtonRows as the home screen's are, and a prompt
// above them.
class ButtonRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineCore::Reset();
        SceneObject& canvas = Objects::Create("canvas");
        canvas.Add<Canvas>();
        SceneObject& panel = Objects::Create("panel", &canvas.GetTransform());
        panel.Add<RectTransform>();
        for (int i = 0; i < 9; ++i) {
            SceneObject& b = Objects::Create("b" + std::to_string(i), &panel.GetTransform());
            buttons.push_back(&b.Add<RectTransform>());
        }
        prompt = &Objects::Create("prompt", &canvas.GetTransform()).Add<RectTransform>();
        prompt->anchoredPosition = {0.0f, 300.0f};
        rows = &panel.Add<ButtonRows>();
        rows->lowestRow = -105.0f;
        rows->spacing = {190.0f, 215.0f};
        rows->mostInRow = 5;
        rows->width = 960.0f;
        rows->above = {prompt};
    }
    void TearDown() override { EngineCore::Reset(); }

    Vec2 At(int i) const { return buttons[size_t(i)]->anchoredPosition; }

    // These point into objects the engine owns, so they are valid only until the Reset in
    // TearDown.
    std::vector<RectTransform*> buttons;
    RectTransform* prompt = nullptr;
    ButtonRows* rows = nullptr;
};
} // namespace

TEST_F(ButtonRowsTest, FiveAndFourUprightThreeRowsOfThreeWhereTargetsNeedMoreRoom) {
    // Upright, and back again after a view that may be sideways.
    for (Vec2 screen : {Vec2(412.0f, 915.0f), Vec2(540.0f, 960.0f), Vec2(412.0f, 915.0f)}) {
        SCOPED_TRACE(screen.x);
        EngineCore::Get().Input().screenSize = screen;
        EngineCore::Get().RunFrame(1.0f / 60.0f);
        if (screen.x == 412.0f) {
            // Rows are centred on 0: five buttons 190 apart start at -2 * 190 = -380, four start
            // at -1.5 * 190 = -285. The upper row is at -105 + 215 = 110.
            EXPECT_EQ(At(0), Vec2(-380.0f, 110.0f));
            EXPECT_EQ(At(4), Vec2(380.0f, 110.0f));
            EXPECT_EQ(At(5), Vec2(-285.0f, -105.0f));
            EXPECT_EQ(At(8), Vec2(285.0f, -105.0f));
            // In the third round this shows that the prompt comes back to 300, so its lift does
            // not add up from frame to frame.
            EXPECT_EQ(prompt->anchoredPosition.y, 300.0f);
        } else {
            // Three rows of three with a step of 256 both ways: the lowest row stays at -105, the
            // others are at 151 and 407.
            EXPECT_EQ(At(0), Vec2(-256.0f, 407.0f));
            EXPECT_EQ(At(4), Vec2(0.0f, 151.0f));
            EXPECT_EQ(At(8), Vec2(256.0f, -105.0f));
            // The prompt rises by one step for the one extra row: 300 + 256 = 556.
            EXPECT_EQ(prompt->anchoredPosition.y, 556.0f);
        }
    }
}
