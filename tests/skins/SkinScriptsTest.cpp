// The four small skin scripts in the real run scene: they re-dress or replace the ball as asked
// and nothing else; a scene without a ball leaves them idle.
#include "platform/Rendering.h"
#include "skins/ChangeSkinScript.h"
#include "skins/Instanciator.h"
#include "skins/Skinss.h"
#include "skins/skinner.h"
#include "support/TestGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {
// `ball` is the object that carried the tag when set-up ended. A test that replaces or destroys it
// has to look the ball up by tag again after the next step.
class SkinScriptsTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = std::make_unique<TestGame>();
        game->Step(3);
        ball = Objects::FindWithTag("Player");
        ASSERT_NE(ball, nullptr);
    }
    void TearDown() override {
        // The game is torn down before the main camera is cleared, so the next test starts with
        // neither.
        game.reset();
        Camera::SetMain(nullptr);
    }
    // A stand-in ball: tagged and named as the ball, with a renderer.
    static Template BallTemplate() {
        return Template([](Transform* parent) -> SceneObject& {
            SceneObject& o = Objects::Create("Player", parent);
            o.tag = "Player";
            o.Add<MeshRenderer>();
            return o;
        });
    }
    // Counts over all objects, because FindWithTag hands back a single object and could not show
    // that two balls exist at once.
    static int Tagged() {
        int n = 0;
        for (const auto& o : EngineCore::Get().AllObjects()) {
            n += o->tag == "Player" ? 1 : 0;
        }
        return n;
    }

    std::unique_ptr<TestGame> game;
    SceneObject* ball = nullptr;
};
} // namespace

TEST_F(SkinScriptsTest, ChangeSkinScriptSwapsTheBallsMaterialAndBack) {
    auto other = std::make_shared<Material>(Shaders::Plain);
    auto own = std::make_shared<Material>(Shaders::Ball);
    auto& script = Objects::Create("Changer").Add<ChangeSkinScript>();
    script.material = {other};
    script.playerMat = own;
    // The material is put on during this step, so `material` has to be filled before it.
    game->Step();
    MeshRenderer* rend = ball->Get<MeshRenderer>();
    EXPECT_EQ(script.rend, rend);
    EXPECT_EQ(rend->sharedMaterial, other);
    script.ChangeToZero();
    EXPECT_EQ(rend->sharedMaterial, own);
}

TEST_F(SkinScriptsTest, SkinssAndSkinnerReplaceTheBallWhereItStands) {
    struct Case {
        const char* what;
        std::function<void()> act;
        bool logs;
    };
    Skinss* skinss = &Objects::Create("Skinss").Add<Skinss>();
    skinss->playerTemplate = BallTemplate();
    skinner* replacer = &Objects::Create("skinner").Add<skinner>();
    replacer->playerclone = BallTemplate();
    // Both cases run in the same scene: the second replaces the ball that the first one made.
    const Case cases[] = {
        {"Skinss.test", [&] { skinss->test(); }, true},
        {"skinner.Klicken", [&] { replacer->Klicken(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject* old = Objects::FindWithTag("Player");
        const Vec3 at{3.0f, 2.5f, -4.0f};
        old->GetTransform().SetPosition(at);
        const size_t logBefore = game->LogLines().size();
        c.act();
        EXPECT_EQ(Tagged(), 2) << "the old one goes at the end of the frame";
        game->Step();
        EXPECT_EQ(Tagged(), 1);
        SceneObject* now = Objects::FindWithTag("Player");
        ASSERT_NE(now, nullptr);
        // The old ball still existed when its replacement was created, so the two cannot share an
        // address and comparing pointers is enough.
        EXPECT_NE(now, old);
        EXPECT_LT(glm::length(now->GetTransform().Position() - at), 1e-5f);
        const auto& log = game->LogLines();
        // Counting starts at the log's length before the act, so the line logged by the first case
        // is not counted again in the second.
        EXPECT_EQ(std::count(log.begin() + long(logBefore), log.end(), "testetetete"),
                  c.logs ? 1 : 0);
    }
    EXPECT_EQ(replacer->playerPos, Vec3(3.0f, 2.5f, -4.0f));
}

TEST_F(SkinScriptsTest, InstanciatorPutsACopyAtItsOwnPlace) {
    ball->GetTransform().SetPosition({1.0f, 2.5f, 6.0f});
    SceneObject& host = Objects::Create("Instanciator");
    // The host stands away from the ball, which tells the two positions apart: `playerpos` must
    // hold the ball's, while the copy must stand at the host's.
    host.GetTransform().SetPosition({-2.0f, 0.0f, 9.0f});
    auto& script = host.Add<Instanciator>();
    script.TemplatePlayer = BallTemplate();
    game->Step();
    EXPECT_EQ(script.playerpos, Vec3(1.0f, 2.5f, 6.0f));
    ASSERT_NE(script.PlayerClone, nullptr);
    EXPECT_EQ(script.PlayerClone->GetTransform().Position(), Vec3(-2.0f, 0.0f, 9.0f));
    // The game's own ball stays and the copy carries the same tag: 1 + 1 = 2.
    EXPECT_EQ(Tagged(), 2);
}

TEST_F(SkinScriptsTest, WithoutABallTheScriptsDoNothing) {
    Objects::Destroy(*ball);
    // The destroyed ball has to be gone before the scripts are created, or they could still find
    // it.
    game->Step();
    auto& changer = Objects::Create("Changer").Add<ChangeSkinScript>();
    auto& skinss = Objects::Create("Skinss").Add<Skinss>();
    skinss.playerTemplate = BallTemplate();
    auto& replacer = Objects::Create("skinner").Add<skinner>();
    replacer.playerclone = BallTemplate();
    game->Step();
    changer.ChangeToZero();
    skinss.test();
    replacer.Klicken();
    game->Step();
    EXPECT_EQ(changer.rend, nullptr);
    // Both templates were set, so a count of 0 shows that neither was used.
    EXPECT_EQ(Tagged(), 0);
}
