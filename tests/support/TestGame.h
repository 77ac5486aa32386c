#pragma once
// The whole game booted headless for flow tests: the real scenes, an in-memory store, a
// recording audio backend, and input through the same path as the game's --script.
#include "engine/EngineCore.h"
#include "engine/MemoryPrefs.h"
#include "engine/RecordingAudio.h"
#include "headless/HeadlessDriver.h"
#include "session/GameSession.h"
#include "world/MainState.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TestGame {
public:
    struct Options {
        uint64_t seed = 1;
        // Registers the scenes to boot; the game's own by default.
        std::function<void()> scenes;
        // Keys to store before boot (a store from an earlier install).
        std::vector<std::pair<std::string, int32_t>> prefs;
        float step = 1.0f / 60.0f;
        // The autoplay bot plays along (it acts only through taps).
        std::optional<AutoplayBot::Config> autoplay;
        // The platform services' stand-ins the session drives; none by default.
        LocalServices* services = nullptr;
    };

    TestGame();
    explicit TestGame(Options options);
    // Process-wide game state as at application start.
    static void ResetProcessState();
    ~TestGame();
    TestGame(const TestGame&) = delete;
    TestGame& operator=(const TestGame&) = delete;

    void Step(int frames = 1);
    void StepSeconds(float seconds);
    // Steps until `done` holds (true) or `maxFrames` have passed (false).
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 60 * 60);

    // Input for the next frame, through the script path.
    void Tap(float x = 0.5f, float y = 0.5f);
    void Back();
    void Click(const std::string& classDotOperation);
    void Enter(const std::string& classDotOperation, const std::string& text);

    MainState::State State() const { return MainState::GetState(); }
    MemoryPrefs& Prefs() { return prefs; }
    RecordingAudio& Audio() { return audio; }
    GameSession& Session() { return *session; }
    const std::vector<std::string>& LogLines() const { return log; }
    bool Logged(const std::string& line) const;
    std::vector<std::string> Controls() const { return EngineCore::Get().ActiveControls(); }
    bool HasControl(const std::string& classDotOperation) const;

private:
    void Queue(ScriptAction action);

    MemoryPrefs prefs;
    RecordingAudio audio;
    std::unique_ptr<GameSession> session;
    HeadlessDriver driver;
    std::vector<std::string> log;
};
