// What a player can read in the real window: the height fog hides what has sunk, and with
// colour-blind play on, the two glass sets and the ball's two colours stay apart in lightness
// under simulated protanopia, deuteranopia and tritanopia.
#include "WindowFixture.h"

#include <SDL.h>

#include "actors/PlayerControl.h"
#include "effects/ColorMark.h"
#include "platform/Time.h"
#include "scenes/Sprites.h"
#include "screens/InGameScript.h"
#include "screens/MainCanvas.h"
#include "support/TestGame.h"
#include "world/BlockUnit.h"
#include "world/MainObjControl.h"
#include "world/RoadControl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {
using Pixels = std::vector<glm::ivec2>;

class LookWindow : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        RegisterSprites();
    }

    // A run of the autoplay bot, frozen after `seconds` with the HUD out of the way, so that
    // two renders differ only in what a test switches.
    static void PlayAndFreeze(TestGame& game, float seconds) {
        game.StepSeconds(seconds);
        ASSERT_EQ(game.State(), MainState::State::Ingame);
        Time::SetScale(0.0f);
        MainCanvas::Main()->inGameScript->Owner().SetActive(false);
    }

    // Eight seconds of autoplay, then on to a moment between colour fades (the ball shows c1 or
    // c2, and no fade writes its colour any more), frozen there.
    static void PlayToACalmMoment(TestGame& game) {
        game.StepSeconds(8.0f);
        const PlayerControl& player = *MainObjControl::Instant()->playerCrt;
        ASSERT_TRUE(game.StepUntil([&] {
            const Vec4 shown = Vec4(player.playerMat->GetColor("_Color"));
            return glm::distance(shown, Vec4(player.c1)) < 1e-4f ||
                   glm::distance(shown, Vec4(player.c2)) < 1e-4f;
        }));
        PlayAndFreeze(game, 0.0f);
    }

    // The two panes of the corner ahead, the one showing set 1 first.
    static std::array<BlockUnit*, 2> CornerPanes() {
        const RoadControl& road = *MainObjControl::Instant()->roadCrt;
        std::array<BlockUnit*, 2> panes = {road.listBlock[0],
                                           road.listBlockBonus[road.listBlockBonus.size() - 2]};
        if (panes[0]->Owner().Get<MeshRenderer>()->DrawMaterial()->GetColor("_TopColor") !=
            panes[0]->top1) {
            std::swap(panes[0], panes[1]);
        }
        return panes;
    }

    // The pixels that change when `o` stops drawing.
    Pixels Footprint(SceneObject& o) {
        const FrameImage with = Render();
        o.Get<MeshRenderer>()->enabled = false;
        const FrameImage without = Render();
        o.Get<MeshRenderer>()->enabled = true;
        Pixels pixels;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (glm::ivec4(with.At(x, y)) != glm::ivec4(without.At(x, y))) {
                    pixels.push_back({x, y});
                }
            }
        }
        return pixels;
    }
};

// Every drawn piece standing below y = -6 (sunk, or waiting to rise), the backdrop aside.
std::vector<MeshRenderer*> SunkRenderers() {
    std::vector<MeshRenderer*> sunk;
    for (const auto& object : EngineCore::Get().AllObjects()) {
        MeshRenderer* renderer = object->Get<MeshRenderer>();
        const MeshFilter* filter = object->Get<MeshFilter>();
        if (renderer == nullptr || filter == nullptr || !filter->mesh || !renderer->enabled ||
            !object->ActiveInHierarchy() || renderer->queue <= -100) {
            continue;
        }
        if (object->GetTransform().Position().y < -6.0f) {
            sunk.push_back(renderer);
        }
    }
    return sunk;
}

// Largest channel difference between two frames, and how many pixels differ by more than
// `visible` in some channel.
struct Difference {
    int largest = 0;
    int visiblePixels = 0;
};

Difference Compare(const FrameImage& a, const FrameImage& b, int visible) {
    Difference d;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            const glm::ivec4 delta = glm::abs(glm::ivec4(a.At(x, y)) - glm::ivec4(b.At(x, y)));
            const int most = std::max({delta.r, delta.g, delta.b});
            d.largest = std::max(d.largest, most);
            d.visiblePixels += most > visible ? 1 : 0;
        }
    }
    return d;
}

// Colour blindness as a matrix on linear RGB (full severity; Machado, Oliveira and Fernandes
// 2009).
struct Simulation {
    const char* name;
    glm::mat3 matrix;
};

// glm matrices are column-major: each row below is written as a column and transposed.
const Simulation simulations[] = {
    {"protanopia", glm::transpose(glm::mat3(0.152286f, 1.052583f, -0.204868f, 0.114503f, 0.786281f,
                                            0.099216f, -0.003882f, -0.048116f, 1.051998f))},
    {"deuteranopia",
     glm::transpose(glm::mat3(0.367322f, 0.860646f, -0.227968f, 0.280085f, 0.672501f, 0.047413f,
                              -0.011820f, 0.042940f, 0.968881f))},
    {"tritanopia",
     glm::transpose(glm::mat3(1.255528f, -0.076749f, -0.178779f, -0.078411f, 0.930809f, 0.147602f,
                              0.004733f, 0.691367f, 0.303900f))},
};

float Linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// CIE L* (0 black to 100 white) of a linear RGB colour.
float Lightness(Vec3 linear) {
    const float y = glm::dot(glm::clamp(linear, 0.0f, 1.0f), Vec3(0.2126f, 0.7152f, 0.0722f));
    return y > 0.008856f ? 116.0f * std::cbrt(y) - 16.0f : 903.3f * y;
}

// Mean L* over `pixels` of `frame` as a viewer with `sim` sees them.
float SeenLightness(const FrameImage& frame, const Pixels& pixels, const glm::mat3& sim) {
    float sum = 0.0f;
    for (glm::ivec2 p : pixels) {
        const glm::u8vec4 c = frame.At(p.x, p.y);
        const Vec3 linear{Linear(c.r / 255.0f), Linear(c.g / 255.0f), Linear(c.b / 255.0f)};
        sum += Lightness(sim * linear);
    }
    return sum / float(pixels.size());
}

// Lightness apart by this much reads as two different things at a glance in any light, whatever
// the hue: the measure of "told apart" below.
constexpr float apartL = 20.0f;
} // namespace

// The renderer's height fog on its own: above fogTop a box draws as it is, between fogTop and
// fogBottom it is part box, part what lies behind it (here the white clear colour), and below
// fogBottom it is gone; with the fog off all three draw alike.
TEST_F(LookWindow, FogFadesByHeightIntoWhatIsBehind) {
    // Identity camera, 5 units half height: 96 pixels a unit.
    Camera& cam = MakeCamera({0.0f, 0.0f, -10.0f}, Vec3(0.0f));
    auto red = Colored(Shaders::Plain, {1, 0, 0, 1});
    MakeBox("above", {-1.5f, 3.5f, 0.0f}, Vec3(1.0f), red);
    MakeBox("between", {0.0f, -0.5f, 0.0f}, Vec3(1.0f), red);
    MakeBox("below", {1.5f, -4.0f, 0.0f}, Vec3(1.0f), red);
    auto pixel = [](float x, float y) {
        return glm::ivec2(width / 2 + int(std::lround(x * 96.0f)),
                          height / 2 + int(std::lround(y * 96.0f)));
    };
    const glm::ivec2 above = pixel(-1.5f, 3.5f);
    const glm::ivec2 between = pixel(0.0f, -0.5f);
    const glm::ivec2 below = pixel(1.5f, -4.0f);

    cam.fogTop = 2.0f;
    cam.fogBottom = -3.0f;
    const FrameImage fogged = Render();
    EXPECT_TRUE(Reddish(fogged.At(above.x, above.y))) << fogged.At(above.x, above.y);
    const glm::u8vec4 half = fogged.At(between.x, between.y);
    EXPECT_GT(half.r, 200) << half;
    EXPECT_GT(half.g, 60) << half;
    EXPECT_LT(half.g, 200) << half;
    EXPECT_EQ(half.g, half.b) << half;
    EXPECT_TRUE(White(fogged.At(below.x, below.y))) << fogged.At(below.x, below.y);

    cam.fogTop = cam.fogBottom;
    const FrameImage clear = Render();
    for (glm::ivec2 p : {above, between, below}) {
        EXPECT_TRUE(Reddish(clear.At(p.x, p.y))) << clear.At(p.x, p.y);
    }
}

// In frames of a long run, nothing below y = -6 shows against the backdrop: switching every such
// piece off changes no pixel by more than 2 of 255. The frame measured is the one, of a sample
// taken each second, in which those pieces show most without the fog.
TEST_F(LookWindow, FogHidesEverythingSunkBelowTheRoad) {
    TestGame::Options options;
    options.seed = 3;
    options.autoplay = AutoplayBot::Config{};
    TestGame game(options);
    Camera* cam = nullptr;
    auto measure = [&](bool fog) {
        InGameScript& hud = *MainCanvas::Main()->inGameScript;
        hud.Owner().SetActive(false);
        const float top = cam->fogTop;
        if (!fog) {
            cam->fogTop = cam->fogBottom;
        }
        const std::vector<MeshRenderer*> sunk = SunkRenderers();
        const FrameImage with = Render();
        for (MeshRenderer* r : sunk) {
            r->enabled = false;
        }
        const FrameImage without = Render();
        for (MeshRenderer* r : sunk) {
            r->enabled = true;
        }
        cam->fogTop = top;
        hud.Owner().SetActive(true);
        return Compare(with, without, 2);
    };

    game.StepSeconds(5.0f);
    Difference clearest;
    int worstFogged = 0;
    int largestFogged = 0;
    for (int second = 1; second <= 60; ++second) {
        game.StepSeconds(1.0f);
        ASSERT_EQ(game.State(), MainState::State::Ingame);
        cam = Camera::Main();
        Time::SetScale(0.0f);
        const Difference clear = measure(false);
        const Difference fogged = measure(true);
        Time::SetScale(1.0f);
        worstFogged = std::max(worstFogged, fogged.visiblePixels);
        largestFogged = std::max(largestFogged, fogged.largest);
        if (clear.visiblePixels > clearest.visiblePixels) {
            clearest = clear;
        }
    }
    std::printf("without fog, pieces below y -6 changed up to %d pixels of a frame (largest "
                "difference %d/255); with fog, %d pixels at most (largest difference %d/255)\n",
                clearest.visiblePixels, clearest.largest, worstFogged, largestFogged);
    EXPECT_GT(clearest.visiblePixels, 1000) << "sunk pieces lay in view";
    EXPECT_EQ(worstFogged, 0);
    EXPECT_LE(largestFogged, 2);
}

// With colour-blind play on, the two panes of the corner ahead, and the ball in its two colours,
// differ in mean lightness by at least apartL under each simulation; with it off, some pair does
// not, which is what the setting is for.
TEST_F(LookWindow, ColourAssistKeepsTheTwoSetsApartUnderColourBlindness) {
    struct Case {
        int assist;
        float worst = 1e9f;
    };
    Case cases[] = {{0}, {1}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.assist);
        EngineCore::Reset();
        TestGame::Options options;
        options.seed = 3;
        options.autoplay = AutoplayBot::Config{};
        options.prefs = {{"colorassist", c.assist}};
        TestGame game(options);
        PlayToACalmMoment(game);
        PlayerControl& player = *MainObjControl::Instant()->playerCrt;
        const std::array<BlockUnit*, 2> panes = CornerPanes();
        const Pixels paneA = Footprint(panes[0]->Owner());
        const Pixels paneB = Footprint(panes[1]->Owner());
        ASSERT_GT(paneA.size(), 100u);
        ASSERT_GT(paneB.size(), 100u);
        const FrameImage panesFrame = Render();

        SceneObject& ball = player.Owner();
        const Pixels ballPixels = Footprint(ball);
        ASSERT_GT(ballPixels.size(), 200u);
        player.playerMat->SetColor("_Color", player.c1);
        const FrameImage ball1 = Render();
        player.playerMat->SetColor("_Color", player.c2);
        const FrameImage ball2 = Render();

        for (const Simulation& sim : simulations) {
            const float panesApart = std::abs(SeenLightness(panesFrame, paneA, sim.matrix) -
                                              SeenLightness(panesFrame, paneB, sim.matrix));
            const float ballApart = std::abs(SeenLightness(ball1, ballPixels, sim.matrix) -
                                             SeenLightness(ball2, ballPixels, sim.matrix));
            std::printf("assist %d, %s: panes %.1f L* apart, ball colours %.1f L* apart\n",
                        c.assist, sim.name, panesApart, ballApart);
            c.worst = std::min({c.worst, panesApart, ballApart});
        }
    }
    EXPECT_LT(cases[0].worst, apartL) << "the standard colours rely on hue";
    EXPECT_GE(cases[1].worst, apartL);
}

// The second cue: with colour-blind play on, each pane of the corner ahead and the ball carry the
// mark of their own set (stripes for set 1, dots for set 2), covering a readable share of them:
// the share of their pixels that change by more than 12/255 when the marks are taken away.
TEST_F(LookWindow, ColourAssistMarksEachSetOnGlassAndBall) {
    TestGame::Options options;
    options.seed = 3;
    options.autoplay = AutoplayBot::Config{};
    options.prefs = {{"colorassist", 1}};
    TestGame game(options);
    PlayToACalmMoment(game);
    PlayerControl& player = *MainObjControl::Instant()->playerCrt;
    const std::array<BlockUnit*, 2> panes = CornerPanes();
    struct Region {
        const char* name;
        SceneObject* object;
        float mark;
        Pixels pixels;
    };
    const bool ballInSet1 =
        glm::distance(Vec4(player.playerMat->GetColor("_Color")), Vec4(player.c1)) < 1e-4f;
    Region regions[] = {{"set 1 pane", &panes[0]->Owner(), 1.0f, {}},
                        {"set 2 pane", &panes[1]->Owner(), 2.0f, {}},
                        {"ball", &player.Owner(), ballInSet1 ? 1.0f : 2.0f, {}}};
    for (Region& r : regions) {
        r.pixels = Footprint(*r.object);
    }
    const FrameImage marked = Render();
    for (Region& r : regions) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.object->Get<MeshRenderer>()->DrawMaterial()->GetColor("_Mark").r, r.mark);
    }

    // Without the marks: the behaviours stopped and the property cleared.
    for (Region& r : regions) {
        r.object->Get<ColorMark>()->SetEnabled(false);
    }
    for (BlockUnit* pane : panes) {
        pane->Owner().Get<MeshRenderer>()->GetMaterial().SetColor("_Mark", Color(0.0f));
    }
    player.playerMat->SetColor("_Mark", Color(0.0f));
    const FrameImage plain = Render();
    for (const Region& r : regions) {
        int changed = 0;
        for (glm::ivec2 p : r.pixels) {
            const glm::ivec4 d =
                glm::abs(glm::ivec4(marked.At(p.x, p.y)) - glm::ivec4(plain.At(p.x, p.y)));
            changed += std::max({d.r, d.g, d.b}) > 12 ? 1 : 0;
        }
        const float share = float(changed) / float(r.pixels.size());
        std::printf("%s: mark %.0f covers %.2f of %zu pixels\n", r.name, r.mark, share,
                    r.pixels.size());
        SCOPED_TRACE(r.name);
        EXPECT_GT(share, 0.15f);
        EXPECT_LT(share, 0.75f);
    }
}

// A live resize of the window: in the very next frame the backdrop fills the new shape.
TEST_F(LookWindow, BackdropFollowsALiveWindowResize) {
    TestGame game;
    game.Step(3);
    const SceneObject& backdrop = *Objects::FindByName("Backdrop");
    struct Size {
        int w;
        int h;
    };
    // The window is shared by the suite: whatever happens here, it leaves at its own size.
    struct Restore {
        ~Restore() { SDL_SetWindowSize(driver->Window(), width, height); }
    } restore;
    for (Size size : {Size{720, 960}, Size{540, 720}}) {
        SCOPED_TRACE(size.w);
        SDL_SetWindowSize(driver->Window(), size.w, size.h);
        const FrameImage frame = Render();
        ASSERT_EQ(frame.Width(), size.w);
        ASSERT_EQ(frame.Height(), size.h);
        const float halfHeight = 16.5f;
        const Vec3 scale = backdrop.GetTransform().LocalScale();
        EXPECT_NEAR(scale.x, 2.0f * halfHeight * float(size.w) / float(size.h), 1e-3f);
        EXPECT_NEAR(scale.y, 2.0f * halfHeight, 1e-3f);
    }
}
