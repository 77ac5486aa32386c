/*
 * Boots the game in the test's own process and drives it frame by frame. The constructor resets
 * the engine's process-wide state, connects the log, store and audio, then seeds and boots; the
 * destructor resets the engine and disconnects the log and the URL opener. Input methods only
 * queue an action for the next frame, so a Step must follow before it has an effect.
 */
#include "support/TestGame.h"

#include "platform/App.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "scenes/GameScenes.h"

#include <algorithm>
#include <cmath>

TestGame::TestGame() : TestGame(Options{}) {}

TestGame::TestGame(Options options) : driver(options.step, &audio) {
    EngineCore::Reset();
    App::ResetQuit();
    Log::SetSink([this](std::string_view line) { log.emplace_back(line); });
    App::SetUrlOpener(
        [this](std::string_view url) { log.push_back("open url: " + std::string(url)); });
    SetPrefs(&prefs);
    SetAudio(&audio);
    // Stored before Boot, so the scenes find these keys when they start.
    for (const auto& [key, value] : options.prefs) {
        prefs.SetInt(key, value);
    }
    ResetProcessState();
    Random::Seed(options.seed);
    GameSession::Config config;
    config.autoplay = options.autoplay;
    config.services = options.services;
    session = std::make_unique<GameSession>(std::move(config));
    (options.scenes ? options.scenes : RegisterGameScenes)();
    EngineCore::Get().Boot();
}

void TestGame::ResetProcessState() {
    ResetGameProcessState();
}

TestGame::~TestGame() {
    // The engine goes first, while the session, store and audio are still alive; members are
    // destroyed only after this body. The sinks below point to this object and must be cleared
    // too.
    EngineCore::Reset();
    Log::SetSink({});
    App::SetUrlOpener({});
    App::ResetQuit();
}

void TestGame::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        driver.Step(*session);
    }
}

void TestGame::StepSeconds(float seconds) {
    // Counts frames of 1/60 second and rounds up: 0.11 s is 6.6, so 7 frames. The small
    // subtraction keeps a product that rounding left a hair above 6 from becoming 7.
    Step(int(std::ceil(seconds * 60.0f - 1e-4f)));
}

bool TestGame::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) {
            return true;
        }
        Step();
    }
    // `done` is asked before each step, so this last call covers the final frame.
    return done();
}

void TestGame::Queue(ScriptAction action) {
    action.frame = EngineCore::Get().FrameCount() + 1;
    session->Queue(std::move(action));
}

void TestGame::Tap(float x, float y) {
    ScriptAction a;
    a.kind = ScriptAction::Kind::Tap;
    a.x = x;
    a.y = y;
    Queue(a);
}

void TestGame::Back() {
    ScriptAction a;
    a.kind = ScriptAction::Kind::Back;
    Queue(a);
}

void TestGame::Click(const std::string& classDotOperation) {
    ScriptAction a;
    a.kind = ScriptAction::Kind::Click;
    a.target = classDotOperation;
    Queue(a);
}

void TestGame::Enter(const std::string& classDotOperation, const std::string& text) {
    ScriptAction a;
    a.kind = ScriptAction::Kind::Enter;
    a.target = classDotOperation;
    a.text = text;
    Queue(a);
}

bool TestGame::Logged(const std::string& line) const {
    return std::find(log.begin(), log.end(), line) != log.end();
}

bool TestGame::HasControl(const std::string& classDotOperation) const {
    // One copy is kept because each call of Controls returns a new vector, and begin and end must
    // come from the same one.
    const auto controls = Controls();
    return std::find(controls.begin(), controls.end(), classDotOperation) != controls.end();
}
