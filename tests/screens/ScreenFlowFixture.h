#pragma once
// The whole game booted headless, with the bot to play runs and short-hands for the screens.
#include "actors/PlayerControl.h"
#include "effects/OnClickCanvasButton.h"
#include "engine/EngineCore.h"
#include "platform/Rendering.h"
#include "screens/FaderControl.h"
#include "screens/InGameScript.h"
#include "screens/LostScript.h"
#include "screens/MainCanvas.h"
#include "screens/PauseScript.h"
#include "screens/StartGameScript.h"
#include "session/AutoplayBot.h"
#include "support/TestGame.h"
#include "world/MainObjControl.h"
#include "world/MainState.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class ScreenFlowFixture : public ::testing::Test {
protected:
    using State = MainState::State;

    void TearDown() override {
        game.reset();
        Camera::SetMain(nullptr);
    }

    void Boot(TestGame::Options options = {}) {
        game.reset();
        // The engine keeps the main camera of a destroyed scene; a fresh boot must not see it.
        Camera::SetMain(nullptr);
        game = std::make_unique<TestGame>(std::move(options));
        InstallServices();
        game->Step(3);
    }
    // The fixture's own platform services, put into the fresh core before the scene loads.
    virtual void InstallServices() {}

    static TestGame::Options WithPrefs(std::vector<std::pair<std::string, int32_t>> prefs) {
        TestGame::Options options;
        options.prefs = std::move(prefs);
        return options;
    }

    // The bot starts a run (from home or by trying again) and steers into the bonus road once
    // the score is `score`; returns when the game-over screen takes taps.
    void PlayAndDieAt(int score) {
        AutoplayBot bot({score, 0, 1});
        bool ran = false;
        ASSERT_TRUE(StepWithBot(bot,
                                [&ran] {
                                    ran |= MainState::GetState() == State::Ingame;
                                    return ran && MainState::GetState() == State::GameOver;
                                }))
            << "no game over at score " << score;
    }
    // The bot plays a run that never ends until `done`.
    bool PlayUntil(const std::function<bool()>& done) {
        AutoplayBot bot({std::nullopt, 0, 1});
        return StepWithBot(bot, done);
    }
    bool StepWithBot(AutoplayBot& bot, const std::function<bool()>& done, int limit = 60 * 120) {
        for (int i = 0; i < limit && !done(); ++i) {
            if (bot.WantsTap(EngineCore::Get().FrameCount() + 1)) {
                game->Tap();
            }
            game->Step();
        }
        return done();
    }
    // A scripted click presses in one frame and releases in the next; the button's press zoom
    // then runs the action once its zoom-out (0.05 s of real time) is over. A zoom still
    // shrinking back from the last click would ignore the click, so that is waited out first.
    static constexpr int kClickFrames = 6;
    void Click(const std::string& control) {
        ASSERT_TRUE(game->HasControl(control)) << control;
        game->StepUntil([&] { return !ZoomOf(control)->running; }, 30);
        game->Click(control);
        game->Step(kClickFrames);
    }
    // The press zoom of the shown button whose action is `control`.
    static OnClickCanvasButton* ZoomOf(const std::string& control) {
        for (const auto& o : EngineCore::Get().AllObjects()) {
            auto* zoom = o->Get<OnClickCanvasButton>();
            if (zoom && o->ActiveInHierarchy() && zoom->onClick.IsBoundTo(control)) {
                return zoom;
            }
        }
        return nullptr;
    }
    bool StepUntilState(State state, int limit = 600) {
        return game->StepUntil([state] { return MainState::GetState() == state; }, limit);
    }

    static Vec3 BallPosition() {
        return MainObjControl::Instant()->playerCrt->GetTransform().Position();
    }
    // Moves of the ball over a few frames, in world units.
    float BallTravel(int frames = 10) {
        const Vec3 before = BallPosition();
        game->Step(frames);
        return glm::length(BallPosition() - before);
    }

    static MainCanvas& Canvas() { return *MainCanvas::Main(); }
    static StartGameScript& Home() { return *Canvas().startGameScript; }
    static InGameScript& Hud() { return *Canvas().inGameScript; }
    static LostScript& Lost() { return *Canvas().lostScript; }
    static PauseScript& PauseScreen() { return *Canvas().pauseScript; }
    static bool Shown(const Behaviour& screen) { return screen.Owner().ActiveInHierarchy(); }
    static bool Fading() { return Canvas().faderScript->image->enabled; }

    std::unique_ptr<TestGame> game;
};
