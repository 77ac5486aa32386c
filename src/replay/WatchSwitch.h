#pragma once
// The frames a driver runs: the game's, or, between two frames, a replay picked on a
// leaderboard row in their place, until the viewer ends it with a tap or the back key. The
// engine is one per process, so the game's world goes and a fresh one plays the replay against
// a store and services of its own; the game's store and services stay open and untouched, and
// the game starts again on them afterwards. Main thread only.
#include "replay/Replay.h"
#include "replay/ReplayWatch.h"
#include "session/FrameSession.h"
#include "session/GameStartup.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

class GameSession;
class LocalServices;

class WatchSwitch : public FrameSession {
public:
    // `startup`: the game's, with `services` open, booted with `options`; `bootGame` boots it
    // again (a new session and recorder) after a replay; `step`: the driver's simulation step.
    WatchSwitch(GameStartup& startup, LocalServices& services, const Options& options,
                std::function<void()> bootGame, float step);
    ~WatchSwitch() override;
    WatchSwitch(const WatchSwitch&) = delete;
    WatchSwitch& operator=(const WatchSwitch&) = delete;

    // Plays `bytes` (a replay's byte form) from the end of this frame; `back` runs once the
    // game is there again (the board reopens). Empty, or why not in one line for the player.
    std::string Watch(std::span<const uint8_t> bytes, std::function<void()> back);
    // Watch, as a function for the boards.
    auto Watcher() {
        return [this](std::span<const uint8_t> bytes, std::function<void()> back) {
            return Watch(bytes, std::move(back));
        };
    }
    bool Watching() const { return watching != nullptr; }
    // The session that runs now: the game's, or the replay's.
    GameSession& Current();

    void ApplyInput(InputState& input) override;
    void AfterFrame(double workMicros) override;
    void Drawn(bool momentMoved) override;
    void FrameShown(double frameMicros) override;
    bool Done() const override;
    bool KeepsTimes() const override;

private:
    struct Watched {
        Replay replay;
        std::function<void()> back;
        std::unique_ptr<GameStartup> startup;
        std::unique_ptr<ReplayWatch> watch;
        bool ended = false;
    };

    void Begin();
    void End();

    GameStartup& game;
    LocalServices& gameServices;
    // The replays' sessions: no frame limit, no bot.
    Options watchOptions;
    std::function<void()> bootGame;
    float step;
    // The game's core before the replay's: the one after it goes on from it.
    int64_t gameCore = 0;
    // Picked in this frame; it starts after it.
    std::unique_ptr<Watched> picked;
    std::unique_ptr<Watched> watching;
};
