/*
 * Feeds scripted touches to a board overlay and reads back the scene objects it puts on screen.
 * Open builds the overlay at one screen size, and each touch passes through Frame, which steps the
 * overlay and then the engine. What is shown is found by searching the engine's global object
 * list, so the engine is reset around every test. A chosen row comes back through the watchGlobal
 * callback, which notes its id in watched.
 */
#include "online/BoardOverlay.h"
#include "engine/EngineCore.h"
#include "platform/Ui.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
// The world board overlay alone over thirty rows of which the player's is the 25th.
class BoardOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineCore::Reset();
        view->source = BoardView::Source::Global;
        for (int i = 1; i <= 30; ++i) {
            // Values fall as the rank grows: row 1 gets 99 and row 30 gets 70.
            view->allTime.rows.push_back({i, "p" + std::to_string(i), "", 100 - i});
        }
        view->playerId = "p25";
        view->watchGlobal = [this](ServerApi::Board, const std::string& id) {
            watched.push_back(id);
        };
    }
    void TearDown() override {
        // The overlay goes first, while the engine that holds its scene objects is still filled.
        overlay.reset();
        EngineCore::Reset();
    }

    void Open(Vec2 size) {
        screen = size;
        overlay = std::make_unique<BoardOverlay>(view, 100);
        // One frame without a touch, so that rows can be looked up and measured as soon as Open
        // returns.
        Frame({});
    }
    bool Frame(OverlayInput input) {
        // Replaces whatever size the caller gave, so Frame({}) is enough for an idle frame.
        input.screenSize = screen;
        const bool open = overlay->Frame(input, 0.016f);
        // Destroyed rows go at the end of the engine's frame.
        EngineCore::Get().RunFrame(0.016f);
        return open;
    }
    // Press and release need a frame each. The result is the release frame's: false once the tap
    // has closed the overlay.
    bool Tap(Vec2 at) {
        Frame({true, false, at, false, screen, true});
        return Frame({false, true, at, false, screen, false});
    }
    void Drag(Vec2 from, Vec2 to) {
        Frame({true, false, from, false, screen, true});
        // The finger passes a quarter, half and three quarters of the way and then the end, so the
        // release adds no movement of its own.
        for (int i = 1; i <= 4; ++i) {
            Frame({false, false, from + (to - from) * (float(i) / 4.0f), false, screen, true});
        }
        Frame({false, true, to, false, screen, false});
    }
    // Matches come in the engine's own order. The pointers are borrowed from it, so search again
    // after frames that may replace rows.
    static std::vector<const SceneObject*> Active(const std::string& name) {
        std::vector<const SceneObject*> found;
        for (const auto& o : EngineCore::Get().AllObjects()) {
            if (o->name == name && o->ActiveInHierarchy()) {
                found.push_back(o.get());
            }
        }
        return found;
    }
    // The rank shown on each row, top to bottom.
    static std::vector<std::string> Ranks() {
        std::vector<std::string> ranks;
        for (const SceneObject* o : Active("Rank")) {
            ranks.push_back(o->Get<Text>()->text);
        }
        return ranks;
    }
    Vec2 Middle(const SceneObject& o) const {
        const auto r = o.Get<RectTransform>()->Layout(screen);
        return (r.min + r.max) * 0.5f;
    }

    std::shared_ptr<BoardView> view = std::make_shared<BoardView>();
    std::unique_ptr<BoardOverlay> overlay;
    std::vector<std::string> watched;
    Vec2 screen{540.0f, 960.0f};
};
} // namespace

// Upright phones, a sideways phone's centred view and desktop windows: every row and control a
// finger's size, none on another, the player's row in sight.
TEST_F(BoardOverlayTest, EveryRowAndControlKeepsAFingersSizeApart) {
    for (const Vec2 size : {Vec2(412.0f, 915.0f), Vec2(360.0f, 640.0f), Vec2(203.0f, 360.0f),
                            Vec2(540.0f, 960.0f), Vec2(1080.0f, 1920.0f)}) {
        SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
        Open(size);
        // Scales the least size from the 1080 by 1920 layout to this screen by the tighter axis:
        // 412 by 915 gives min(0.381, 0.477) = 0.381.
        const float least = Ui::MinTarget(size) * std::min(size.x / 1080.0f, size.y / 1920.0f);
        std::vector<RectTransform::ScreenRect> targets;
        for (const char* name : {"Row", "TODAY", "ALL TIME", "Close", "NameField"}) {
            for (const SceneObject* o : Active(name)) {
                targets.push_back(Ui::TouchTarget(*o, size));
            }
        }
        ASSERT_GE(Active("Row").size(), 3u);
        EXPECT_EQ(Ranks().back(), "25");
        for (size_t i = 0; i < targets.size(); ++i) {
            const auto& a = targets[i];
            EXPECT_GE(a.max.x - a.min.x, least - 0.5f);
            EXPECT_GE(a.max.y - a.min.y, least - 0.5f);
            for (size_t j = i + 1; j < targets.size(); ++j) {
                const auto& b = targets[j];
                // Two boxes are apart when one ends before the other begins on either axis; a
                // shared edge still counts as apart.
                const bool apart = a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y ||
                                   b.max.y <= a.min.y;
                EXPECT_TRUE(apart) << "targets " << i << " and " << j << " overlap";
            }
        }
        overlay.reset();
        EngineCore::Reset();
    }
}

TEST_F(BoardOverlayTest, ADragScrollsTheRowsAndATapWatchesOne) {
    Open({540.0f, 960.0f});
    const auto shown = Ranks();
    const size_t visible = shown.size();
    ASSERT_GE(visible, 3u);
    EXPECT_EQ(shown.front(), "1");
    const auto rows = Active("Row");
    // Both points are taken before scrolling and serve afterwards as fixed places on the screen,
    // whichever rows lie there.
    const Vec2 top = Middle(*rows.front());
    const Vec2 second = Middle(*rows[1]);
    // Up by two rows: the third comes to the top, the player's row stays last; nothing plays.
    Drag(second, second + (top - second) * 2.0f);
    EXPECT_EQ(Ranks().front(), "3");
    EXPECT_EQ(Ranks().back(), "25");
    EXPECT_TRUE(watched.empty());
    // Far past the end: the last rows, and the player's kept below them.
    Drag(second, second + (top - second) * 40.0f);
    ASSERT_EQ(Ranks().size(), visible);
    // The last place belongs to the player's own row, so the end of the scrolled list is one above
    // it.
    EXPECT_EQ(Ranks()[visible - 2], "30");
    EXPECT_EQ(Ranks().back(), "25");
    Drag(top, top + (second - top) * 40.0f);
    EXPECT_EQ(Ranks().front(), "1");

    EXPECT_TRUE(Tap(Middle(*Active("Row")[1])));
    // Exactly one id also shows that none of the three drags counted as a tap.
    EXPECT_EQ(watched, std::vector<std::string>{"p2"});
}

TEST_F(BoardOverlayTest, ATapBesideTheCardClosesItAndADragOutOfItDoesNot) {
    Open({540.0f, 960.0f});
    const Vec2 row = Middle(*Active("Row").front());
    Drag(row, Vec2(2.0f, 2.0f));
    // Drag drops what its frames return, so an idle frame asks whether the overlay is still open.
    EXPECT_TRUE(Frame({}));
    EXPECT_FALSE(Tap(Vec2(2.0f, 2.0f)));
}
