#pragma once
// The per-frame session both drivers run: scripted input, the autoplay bot, the frame limit,
// the end-of-frame commit of the saved preferences and the statistics.
#include "session/AutoplayBot.h"
#include "session/FrameHistogram.h"
#include "session/FrameObserver.h"
#include "session/FrameSession.h"
#include "session/InputScript.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class LocalServices;

class GameSession : public FrameSession {
public:
    struct Config {
        std::optional<int64_t> frames;
        std::vector<ScriptAction> script;
        std::optional<AutoplayBot::Config> autoplay;
        // The platform services' stand-ins: they take the input while an overlay shows, end
        // ads for the script, and add their stats lines. The session installs them. None: no
        // such lines.
        LocalServices* services = nullptr;
        // Stats lines of services the session does not know (the online games service).
        std::function<std::vector<std::string>()> moreStats = nullptr;
        // Keep frame times for the stats.
        bool stats = false;
        // Sees (and may change) each frame's input, and each frame's end. None: nothing.
        FrameObserver* observer = nullptr;
    };

    explicit GameSession(Config config);

    // More input for a later frame (tests queue actions as they go).
    void Queue(ScriptAction action);

    void ApplyInput(InputState& input) override;
    void AfterFrame(double workMicros) override;
    void Drawn(bool momentMoved) override;
    void FrameShown(double frameMicros) override;
    bool Done() const override;
    bool KeepsTimes() const override { return config.stats; }

    // "key: value" lines of DESIGN.md's --stats.
    std::vector<std::string> StatsLines() const;
    int64_t Corners() const { return corners; }
    int64_t LostRuns() const { return lostRuns; }

private:
    void Tap(InputState& input, Vec2 fraction);
    void Apply(const ScriptAction& action, InputState& input);
    void Observe();
    void WatchBall();
    void ServiceStats(std::vector<std::string>& lines) const;

    Config config;
    std::optional<AutoplayBot> bot;
    size_t nextAction = 0;
    bool releasePending = false;
    int64_t framesRun = 0;
    int64_t corners = 0;
    int64_t lostRuns = 0;
    int32_t lastScore = 0;
    int lastState = 0;
    // The ball's place at the last three steps, and where the last frame drew it: a frame drawn
    // while the ball rolls should show it somewhere new, also on a display faster than the steps.
    std::optional<Vec3> ballEarliest;
    std::optional<Vec3> ballEarlier;
    std::optional<Vec3> ballLatest;
    std::optional<Vec3> ballDrawn;
    int64_t rollingFramesDrawn = 0;
    int64_t rollingFramesBallStill = 0;
    // Only with `stats`: the wall time of our work, and the whole frame with its swap.
    std::unique_ptr<FrameHistogram> workTimes;
    std::unique_ptr<FrameHistogram> frameTimes;
};
