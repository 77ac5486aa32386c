// The game itself in the real window: a few seconds of autoplay, then the frame is checked for
// what must be on it: the ball, the corner ahead with both glass panes and the arrow, and the
// HUD's score.
#include "WindowFixture.h"

#include "actors/PlayerControl.h"
#include "config/SettingsFile.h"
#include "platform/BuildSettings.h"
#include "platform/Time.h"
#include "screens/InGameScript.h"
#include "screens/MainCanvas.h"
#include "session/GameSession.h"
#include "world/ArrowControl.h"
#include "world/ArrowUnit.h"
#include "world/BlockUnit.h"
#include "world/MainObjControl.h"
#include "world/MainState.h"
#include "world/RoadControl.h"

namespace {
class GameWindow : public GameWindowTest {
protected:
    // Window pixel of a world point through the main camera's orthographic view.
    static glm::ivec2 Project(Vec3 world) {
        const Camera& camera = *Camera::Main();
        const Transform& t = camera.GetTransform();
        // Undoing the camera's rotation gives the point in the camera's own axes. The depth in
        // local.z is not used, since an orthographic view does not shrink with distance.
        const Vec3 local = glm::inverse(t.Rotation()) * (world - t.Position());
        const float halfHeight = camera.orthographicSize;
        const float halfWidth = halfHeight * camera.aspect;
        // The view's range from -half to +half maps to 0 to the window's size: x = -halfWidth
        // gives 0, x = 0 the middle, and x = halfWidth gives width, which OnScreen refuses as one
        // past the last pixel. y counts from the bottom.
        return {int(std::round((local.x / halfWidth * 0.5f + 0.5f) * width)),
                int(std::round((local.y / halfHeight * 0.5f + 0.5f) * height))};
    }

    static bool OnScreen(glm::ivec2 p) {
        return p.x >= 0 && p.y >= 0 && p.x < width && p.y < height;
    }

    // Whether switching `graphicOff` off changes what the frame shows at `pixel`; the game is
    // frozen at time scale 0 so both frames show the same moment.
    template <class Toggle> bool Shows(glm::ivec2 pixel, Toggle toggle) {
        // The pixel is compared with itself in two frames, so the check needs no expected colour
        // and still holds when the colours of the game change.
        const glm::u8vec4 with = Render().At(pixel.x, pixel.y);
        toggle(false);
        const glm::u8vec4 without = Render().At(pixel.x, pixel.y);
        // Switched on again before returning, so the next check sees the full scene.
        toggle(true);
        return glm::ivec4(with) != glm::ivec4(without);
    }
};

// Goes down the whole subtree, because the visible mesh may sit on a child. Switching on enables
// each MeshRenderer below `o`, even one that was off before.
void SetRendererEnabled(SceneObject& o, bool on) {
    if (auto* r = o.Get<MeshRenderer>()) {
        r->enabled = on;
    }
    for (Transform* child : o.GetTransform().Children()) {
        SetRendererEnabled(child->Owner(), on);
    }
}
} // namespace

TEST_F(GameWindow, AutoplayFrameShowsBallCornerAheadPanesArrowAndScore) {
    // The third member of the config is set, so the bot plays and the test sends no input of its
    // own.
    GameSession session(GameSession::Config{{}, {}, AutoplayBot::Config{}});
    // Four seconds of play, then a freeze while the frame is inspected.
    driver->SetFixedStep(1.0f / 60.0f);
    for (int i = 0; i < 240; ++i) {
        driver->Step(session);
    }
    driver->SetFixedStep(0.0f);
    ASSERT_EQ(MainState::GetState(), MainState::State::Ingame);
    const InGameScript& hud = *MainCanvas::Main()->inGameScript;
    ASSERT_GT(hud.scoreInt, 0);
    // With the fixed step at 0 as well, nothing moves between the paired frames below, and a
    // changed pixel can come only from the part that was switched off.
    Time::SetScale(0.0f);
    Render();

    MainObjControl& registry = *MainObjControl::Instant();
    SceneObject& ball = registry.playerCrt->Owner();
    const glm::ivec2 ballPixel = Project(ball.GetTransform().Position());
    ASSERT_TRUE(OnScreen(ballPixel));
    EXPECT_TRUE(Shows(ballPixel, [&](bool on) { SetRendererEnabled(ball, on); })) << "ball";

    const Vec3 corner = registry.roadCrt->listPointActive[0];
    int panes = 0;
    for (const auto& o : EngineCore::Get().AllObjects()) {
        const Vec3 p = o->GetTransform().Position();
        // Distance on the ground plane; the height is checked apart from it.
        const float flat = glm::length(Vec2(p.x - corner.x, p.z - corner.z));
        // A pane is known by its place: a block at height 2.4 and 4 units from this corner, each
        // within 0.01. A block at corner + (4, 0) passes, while panes of corners further on fail
        // the distance.
        if (!o->Get<BlockUnit>() || std::abs(p.y - 2.4f) > 0.01f || std::abs(flat - 4.0f) > 0.01f) {
            continue;
        }
        ++panes;
        const glm::ivec2 pixel = Project(p);
        ASSERT_TRUE(OnScreen(pixel)) << "pane at " << p.x << ", " << p.z;
        EXPECT_TRUE(Shows(pixel, [&](bool on) { SetRendererEnabled(*o, on); })) << "pane";
    }
    // Without this count the loop would also pass when no block matched at all.
    EXPECT_EQ(panes, 2) << "both panes of the corner ahead stand shown";

    SceneObject& arrow = registry.arrowCrt->currentArrow->arrow->Owner();
    const glm::ivec2 arrowPixel = Project(arrow.GetTransform().Position());
    ASSERT_TRUE(OnScreen(arrowPixel));
    EXPECT_TRUE(Shows(arrowPixel, [&](bool on) { SetRendererEnabled(arrow, on); })) << "arrow";

    // The score text inks its rectangle.
    Text& score = *hud.scoreTxt;
    // Laid out for the window's size, so the rectangle is in the same bottom-left pixels that At
    // takes.
    const auto rect = score.Owner().Get<RectTransform>()->Layout({float(width), float(height)});
    int changed = 0;
    const FrameImage with = Render();
    score.enabled = false;
    const FrameImage without = Render();
    score.enabled = true;
    // Every second pixel both ways is enough, about a quarter of the rectangle.
    for (int y = int(rect.min.y); y < int(rect.max.y); y += 2) {
        for (int x = int(rect.min.x); x < int(rect.max.x); x += 2) {
            changed += glm::ivec4(with.At(x, y)) != glm::ivec4(without.At(x, y));
        }
    }
    EXPECT_GT(changed, 50) << "score text pixels";
}

// Follows the path of a player: open the shop, click the field, type, press Return. The order
// matters, since typed text needs the field's focus and the payment waits for Return.
TEST_F(GameWindow, PromoCodeTypedIntoTheShopFieldPaysOnce) {
    const auto loaded = SettingsFile::Load(HUEROLL_DEFAULT_SETTINGS);
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    // The build settings are process-wide, so the default ones are put back at the end for the
    // tests that follow.
    SetBuild(loaded.settings);
    const std::string& code = loaded.settings.promoCode3;
    GameSession session(GameSession::Config{});
    auto frame = [&](std::initializer_list<SDL_Event> events, int frames = 1) {
        // Copied, as the list's elements are const and SDL_PushEvent takes a pointer to a mutable
        // event. All events are queued before the first step; further frames run without new
        // input.
        for (SDL_Event e : events) {
            SDL_PushEvent(&e);
        }
        FrameImage image;
        for (int i = 0; i < frames; ++i) {
            driver->Step(session, &image);
        }
        return image;
    };
    // A click at a window pixel given from the bottom left.
    auto click = [&](Vec2 at, int frames) {
        const int x = int(at.x);
        // SDL counts y from the top: in a window 800 high, 100 from the bottom becomes 700.
        const int y = height - int(at.y);
        return frame({MouseButton(SDL_MOUSEBUTTONDOWN, x, y), MouseButton(SDL_MOUSEBUTTONUP, x, y)},
                     frames);
    };
    // The scene gets a few frames before its button is looked up.
    frame({}, 5);
    const auto shopButton = EngineCore::Get().ControlPosition("StartGameScript.DisplayText");
    ASSERT_TRUE(shopButton);
    click(*shopButton, 12);
    ASSERT_EQ(MainState::GetState(), MainState::State::Waiting);

    SceneObject& fieldObject = *Objects::FindByName("CodeField");
    InputField& field = *fieldObject.Get<InputField>();
    const auto rect = fieldObject.Get<RectTransform>()->Layout({float(width), float(height)});
    // Taken after the click, so a change in the field's look on getting focus is not counted as
    // typed text.
    const FrameImage before = click((rect.min + rect.max) * 0.5f, 1);
    const FrameImage typed = frame({Typed(code.c_str())}, 1);
    EXPECT_EQ(field.text, code);
    int changed = 0;
    // Four pixels are left out on each side, so the field's edge does not count.
    for (int y = int(rect.min.y) + 4; y < int(rect.max.y) - 4; y += 2) {
        for (int x = int(rect.min.x) + 4; x < int(rect.max.x) - 4; x += 2) {
            changed += glm::ivec4(before.At(x, y)) != glm::ivec4(typed.At(x, y));
        }
    }
    EXPECT_GT(changed, 50) << "the typed code shows in the field";
    EXPECT_EQ(prefs.GetInt("coins"), 0) << "nothing is paid while typing";

    frame({Key(SDLK_RETURN)}, 2);
    EXPECT_EQ(prefs.GetInt("coins"), 500);
    // The payment also leaves this mark in the store, beside the 500 coins.
    EXPECT_EQ(prefs.GetInt("code"), 1);
    click((rect.min + rect.max) * 0.5f, 1);
    // Return is sent again with nothing new typed, and the coins must stay at 500 instead of
    // reaching 1000.
    frame({Key(SDLK_RETURN)}, 2);
    EXPECT_EQ(prefs.GetInt("coins"), 500) << "a second entry pays nothing";
    SetBuild(BuildSettings{});
}
