/*
 * Tests the UI without drawing anything: layout, pointer hits, clicks, fill, animation and touch
 * targets. The fixture builds a canvas with one button, whose click is bound by name to a counter
 * on the canvas. Layout and hit questions are put directly to the components, while clicks and
 * animation go through whole engine frames with the pointer state set beforehand. The engine and
 * the counter are reset before each test, so the order of tests does not matter.
 */
#include "engine/EngineCore.h"
#include "platform/Ui.h"

#include <gtest/gtest.h>

namespace {
// Shared by the counting component and the tests. Cases that count clicks set it to zero first.
int clicks = 0;

class Clicker : public Behaviour {
public:
    const char* ClassName() const override { return "Clicker"; }
    std::span<const NamedOperation> Operations() const override {
        // Static because the returned span merely points at the array, which must outlive the
        // call.
        static const NamedOperation ops[] = {HUEROLL_OPERATION(Clicker, Press)};
        return ops;
    }
    void Press() { ++clicks; }
};

class UiModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineCore::Reset();
        clicks = 0;
        EngineCore::Get().Input().screenSize = {540.0f, 960.0f};
        canvas = &Objects::Create("canvas");
        canvas->Add<Canvas>();
        // A 200 x 100 button anchored to the bottom-right corner, 50 units in from each side.
        button = &Objects::Create("button", &canvas->GetTransform());
        auto& rt = button->Add<RectTransform>();
        // Both anchors are the same point, so sizeDelta is the whole size and not an addition to a
        // stretched one.
        rt.anchorMin = rt.anchorMax = {1.0f, 0.0f};
        rt.pivot = {1.0f, 0.0f};
        rt.anchoredPosition = {-50.0f, 50.0f};
        rt.sizeDelta = {200.0f, 100.0f};
        button->Add<Image>();
        // The receiver sits on the canvas, not on the button, so the binding has to reach another
        // object.
        button->Add<UiButton>().onClick.Bind(canvas->Add<Clicker>(), "Press");
    }
    void TearDown() override { EngineCore::Reset(); }

    // A frame with the pointer at `pixel`, pressed and/or released in it.
    void Frame(Vec2 pixel, bool pressed, bool released) {
        InputState& in = EngineCore::Get().Input();
        in.pointerPosition = pixel;
        in.pointerPressed = pressed;
        in.pointerReleased = released;
        EngineCore::Get().RunFrame(1.0f / 60.0f);
    }

    SceneObject* canvas = nullptr;
    SceneObject* button = nullptr;
};
} // namespace

TEST_F(UiModelTest, ReferenceCanvasScalesToTheWindowAndAnchorsPlaceTheRect) {
    // 540 x 960 is half of 1080 x 1920: every canvas unit is half a pixel.
    const auto rect = button->Get<RectTransform>()->Layout({540.0f, 960.0f});
    // The right edge is 50 units in, 25 pixels; the left edge is 50 + 200 units in, 125 pixels. Y
    // counts up from the bottom.
    EXPECT_FLOAT_EQ(rect.max.x, 540.0f - 25.0f);
    EXPECT_FLOAT_EQ(rect.min.x, 540.0f - 125.0f);
    EXPECT_FLOAT_EQ(rect.min.y, 25.0f);
    EXPECT_FLOAT_EQ(rect.max.y, 75.0f);
    // Scale applies about the pivot, the bottom-right corner here.
    button->GetTransform().SetLocalScale({0.5f, 2.0f, 1.0f});
    const auto scaled = button->Get<RectTransform>()->Layout({540.0f, 960.0f});
    // The corner at 515, 25 stays put while the 100 x 50 pixels become 50 x 100, giving a left
    // edge of 465 and a top of 125.
    EXPECT_FLOAT_EQ(scaled.max.x, 515.0f);
    EXPECT_FLOAT_EQ(scaled.min.x, 465.0f);
    EXPECT_FLOAT_EQ(scaled.max.y, 125.0f);
}

TEST_F(UiModelTest, PointerOverOnlyActiveEnabledRaycastTargets) {
    // Inside the button, which spans 415 to 515 by 25 to 75 pixels. Each switch below is put back
    // before the next, so each is tested alone.
    EngineCore::Get().Input().pointerPosition = {470.0f, 50.0f};
    EXPECT_TRUE(Ui::PointerOverElement());
    button->Get<Image>()->raycastTarget = false;
    EXPECT_FALSE(Ui::PointerOverElement());
    button->Get<Image>()->raycastTarget = true;
    button->Get<Image>()->enabled = false;
    EXPECT_FALSE(Ui::PointerOverElement());
    button->Get<Image>()->enabled = true;
    button->SetActive(false);
    EXPECT_FALSE(Ui::PointerOverElement());
    button->SetActive(true);
    EngineCore::Get().Input().pointerPosition = {270.0f, 480.0f};
    EXPECT_FALSE(Ui::PointerOverElement());
}

TEST_F(UiModelTest, ClickIsPressAndReleaseOverTheSameButton) {
    const Vec2 on{470.0f, 50.0f};
    const Vec2 off{100.0f, 800.0f};
    struct Case {
        Vec2 press;
        Vec2 release;
        int clicks;
    };
    for (const Case& c : {Case{on, on, 1}, Case{on, off, 0}, Case{off, on, 0}}) {
        clicks = 0;
        // Press and release come in separate frames, so the button must remember where the press
        // began.
        Frame(c.press, true, false);
        Frame(c.release, false, true);
        EXPECT_EQ(clicks, c.clicks);
    }
    EXPECT_EQ(EngineCore::Get().ActiveControls(), std::vector<std::string>{"Clicker.Press"});
    ASSERT_TRUE(EngineCore::Get().ControlPosition("Clicker.Press"));
    // The middle of the button's 415 to 515 pixels.
    EXPECT_FLOAT_EQ(EngineCore::Get().ControlPosition("Clicker.Press")->x, 465.0f);
    button->SetActive(false);
    EXPECT_TRUE(EngineCore::Get().ActiveControls().empty());
    EXPECT_FALSE(EngineCore::Get().ControlPosition("Clicker.Press"));
}

TEST_F(UiModelTest, FillAmountIsClampedAndDefaultAnimationPlaysItsKeys) {
    Image& image = *button->Get<Image>();
    image.SetFillAmount(1.7f);
    EXPECT_FLOAT_EQ(image.FillAmount(), 1.0f);
    image.SetFillAmount(-0.5f);
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.0f);

    auto& animation = button->Add<UiAnimation>();
    // Each key holds a time in seconds, a scale and an alpha.
    animation.keys = {{0.0f, Vec3(0.5f), 0.0f}, {0.5f, Vec3(1.5f), 1.0f}, {1.0f, Vec3(1.0f), 0.5f}};
    animation.Play();
    // Play applies the first key at once, before any frame has run.
    EXPECT_FLOAT_EQ(image.color.a, 0.0f);
    // Fifteen frames make 0.25 s, midway between the first two keys: scale (0.5 + 1.5) / 2 = 1 and
    // alpha 0.5.
    for (int i = 0; i < 15; ++i) {
        Frame({0.0f, 0.0f}, false, false);
    }
    EXPECT_NEAR(button->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(image.color.a, 0.5f, 1e-4f);
    // The total is now 1.25 s, past the last key at 1 s, whose values must stay in place once
    // playing stops.
    for (int i = 0; i < 60; ++i) {
        Frame({0.0f, 0.0f}, false, false);
    }
    EXPECT_FALSE(animation.Playing());
    EXPECT_FLOAT_EQ(button->GetTransform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(image.color.a, 0.5f);
}

// A control's hit area is at least 48 points on the smallest phone the view may be: a view of
// about 9:16 or wider counts its height as that phone's short side, a taller one its width.
TEST_F(UiModelTest, ControlsTakePressesOverAFingersWidthKeptOnTheWindow) {
    struct Case {
        Vec2 screen;
        float units;
    };
    // The expected sizes are in canvas units: 256 is 2/15 of 1920 and 144 is 2/15 of 1080. The
    // button is 200 units wide, 240 when zoomed, so its width must grow for 256 but not for 144.
    for (const Case& c : {Case{{540.0f, 960.0f}, 256.0f}, Case{{412.0f, 915.0f}, 144.0f},
                          Case{{960.0f, 540.0f}, 256.0f}}) {
        SCOPED_TRACE(c.screen.x);
        EngineCore::Get().Input().screenSize = c.screen;
        EXPECT_FLOAT_EQ(Ui::MinTarget(c.screen), c.units);
        const float unit = canvas->Get<Canvas>()->ScaleFactor(c.screen);
        // Measured at scale 1, which holds for every case because the scale is put back after the
        // zoom loop.
        const auto own = button->Get<RectTransform>()->Layout(c.screen);
        // A press zoom leaves the target as it is.
        for (float zoom : {1.0f, 1.2f}) {
            button->GetTransform().SetLocalScale({zoom, zoom, 1.0f});
            const auto target = Ui::TouchTarget(*button, c.screen);
            EXPECT_NEAR(target.max.y - target.min.y, c.units * unit, 1e-3f);
            // Already wide enough that way: as it is.
            EXPECT_FLOAT_EQ(target.max.x - target.min.x,
                            std::max(c.units * unit, (own.max.x - own.min.x) * zoom));
            EXPECT_LE(target.max.x, c.screen.x);
            // At 540 x 960 the target is 128 pixels high and the button's middle is at 50, so a
            // centred target would start at -14, off the window.
            EXPECT_GE(target.min.y, 0.0f);
        }
        button->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        // A press beside the drawn button but on its target clicks it.
        const float top = Ui::TouchTarget(*button, c.screen).max.y;
        const Vec2 beside{(own.min.x + own.max.x) * 0.5f, (own.max.y + top) * 0.5f};
        // Makes sure the point is off the drawn button; otherwise the click would prove nothing
        // about the larger target.
        ASSERT_GT(beside.y, own.max.y);
        clicks = 0;
        Frame(beside, true, false);
        Frame(beside, false, true);
        EXPECT_EQ(clicks, 1);
    }
    // What takes no press keeps its own rectangle.
    button->Get<UiButton>()->interactable = false;
    const auto own = button->Get<RectTransform>()->Layout({540.0f, 960.0f});
    EXPECT_FLOAT_EQ(Ui::TouchTarget(*button, {540.0f, 960.0f}).max.y, own.max.y);
}
