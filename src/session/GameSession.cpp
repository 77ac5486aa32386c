/*
 * Feeds the script's actions and the bot's taps into a frame's InputState, and samples the game
 * after each frame to count lost runs, corners and how smoothly the ball is drawn. ApplyInput
 * walks the script, sorted by frame, with `nextAction` as its cursor, so the order set up in the
 * constructor must hold for as long as the session lives. AfterFrame records the step positions
 * that Drawn compares, and StatsLines joins those counters with values read from the live game
 * when it is called.
 */
#include "session/GameSession.h"

#include "actors/PlayerControl.h"
#include "engine/DrawnPoses.h"
#include "local_services/LocalServices.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "screens/InGameScript.h"
#include "screens/MainCanvas.h"
#include "services/ServiceIds.h"
#include "world/MainObjControl.h"
#include "world/MainState.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {
const char* StateName(MainState::State s) {
    switch (s) {
    case MainState::State::Home:
        return "Home";
    case MainState::State::Ingame:
        return "Ingame";
    case MainState::State::GameOver:
        return "GameOver";
    case MainState::State::Pause:
        return "Pause";
    case MainState::State::Waiting:
        return "Waiting";
    }
    // Reached by a value outside the enumerators; the switch has no default.
    return "?";
}

// Moved in one step, and not by a jump, which is drawn as it stands.
bool Rolled(const std::optional<Vec3>& from, const std::optional<Vec3>& to) {
    // A missing position counts as no movement, so a pair with a gap in it is not a roll.
    const float moved = from && to ? glm::distance(*from, *to) : 0.0f;
    return moved > 0.0f && moved <= DrawnPoses::kJump;
}

// Six significant digits without trailing zeros: 12.50 gives 12.5, and from a million up the
// exponent form takes over, 1234567 giving 1.23457e+06.
std::string FormatNumber(double v) {
    std::ostringstream out;
    out.precision(6);
    out << v;
    return out.str();
}

// Null while there is no main canvas; callers then take the score as 0.
const InGameScript* Hud() {
    return MainCanvas::Main() ? MainCanvas::Main()->inGameScript : nullptr;
}
} // namespace

GameSession::GameSession(Config c) : config(std::move(c)) {
    // Into the core this session drives, so that a reset before it cannot have dropped them.
    if (config.services) {
        config.services->Install();
    }
    if (config.autoplay) {
        bot.emplace(*config.autoplay);
    }
    // Stable, so that actions of the same frame keep the order they were given in. ApplyInput
    // stops at the first action of a later frame and Queue searches by bisection, and both go
    // wrong on an unsorted list.
    std::stable_sort(
        config.script.begin(), config.script.end(),
        [](const ScriptAction& a, const ScriptAction& b) { return a.frame < b.frame; });
    // Without `stats` both pointers stay null, which is what AfterFrame, FrameShown and the
    // percentiles test for.
    if (config.stats) {
        workTimes = std::make_unique<FrameHistogram>();
        frameTimes = std::make_unique<FrameHistogram>();
    }
}

void GameSession::Queue(ScriptAction action) {
    // Only the part not yet applied is searched, and the place is behind actions of the same
    // frame: with 10, 20, 20 and 30 pending, a new 20 goes just before the 30. An action for a
    // frame already past goes ahead of the later ones and is applied by the next ApplyInput.
    auto at = std::upper_bound(config.script.begin() + long(nextAction), config.script.end(),
                               action.frame,
                               [](int64_t f, const ScriptAction& a) { return f < a.frame; });
    config.script.insert(at, std::move(action));
}

void GameSession::ApplyInput(InputState& input) {
    const int64_t frame = EngineCore::Get().FrameCount();
    // Ends the tap of an earlier call before anything new goes in. With taps on frames 10 and 11,
    // frame 11 shows a release and a press together, and the pointer stays held because Tap sets
    // it again afterwards.
    if (releasePending) {
        input.pointerReleased = true;
        input.pointerHeld = false;
        releasePending = false;
    }
    // `<=` and not `==`, so that an action whose frame has gone by is still applied instead of
    // blocking the ones behind it. Several actions may fall on one frame; of two taps, the later
    // one sets the position.
    while (nextAction < config.script.size() && config.script[nextAction].frame <= frame) {
        Apply(config.script[nextAction++], input);
    }
    // After the script: on a frame where both tap, the pointer ends up in the middle of the
    // screen.
    if (bot && bot->WantsTap(frame)) {
        Tap(input, {0.5f, 0.5f});
    }
    // The observer comes before the services, so it sees the input as the session made it, and the
    // services get whatever the observer left in it.
    if (config.observer) {
        config.observer->Input(input);
    }
    if (config.services) {
        config.services->Frame(input);
    }
}

// `fraction` counts y from the top, pointer positions from the bottom: on an 800 by 600 screen
// {0.25, 0.1} becomes x 200 and y 540.
void GameSession::Tap(InputState& input, Vec2 fraction) {
    input.pointerPosition = {fraction.x * input.screenSize.x,
                             (1.0f - fraction.y) * input.screenSize.y};
    input.pointerPressed = true;
    input.pointerHeld = true;
    // The next ApplyInput lifts the pointer, so a tap is held for one frame unless another follows
    // at once.
    releasePending = true;
}

void GameSession::Apply(const ScriptAction& action, InputState& input) {
    const std::string at = " (frame " + std::to_string(action.frame) + ")";
    switch (action.kind) {
    case ScriptAction::Kind::Tap:
        Tap(input, {action.x, action.y});
        break;
    case ScriptAction::Kind::Back:
        input.backPressed = true;
        break;
    case ScriptAction::Kind::Click:
        // The position comes in pixels with y up and is turned into a fraction from the top, which
        // Tap flips back: at height 600, y 150 becomes 0.75 and then 150 again. The control is
        // looked up on the frame of the click, so it must be active by then; otherwise the click
        // is logged and the script goes on.
        if (auto pos = EngineCore::Get().ControlPosition(action.target)) {
            Tap(input, {pos->x / input.screenSize.x, 1.0f - pos->y / input.screenSize.y});
        } else {
            Log::Write("script: no active control bound to " + action.target + at);
        }
        break;
    case ScriptAction::Kind::Enter:
        // Goes to the input field directly, without touching the pointer or `input`.
        if (!EngineCore::Get().EnterText(action.target, action.text)) {
            Log::Write("script: no input field listening with " + action.target + at);
        }
        break;
    case ScriptAction::Kind::AdComplete:
    case ScriptAction::Kind::AdClose:
        const bool watched = action.kind == ScriptAction::Kind::AdComplete;
        // A session without services takes the same path as one with no ad open. The observer
        // hears only of an ad that really ended, not of each ad action in the script.
        if (!config.services || !config.services->EndAd(watched)) {
            Log::Write("script: no full-screen ad is showing" + at);
        } else if (config.observer) {
            config.observer->AdEnded(watched);
        }
        break;
    }
}

void GameSession::AfterFrame(double workMicros) {
    if (workTimes) {
        workTimes->Add(workMicros);
    }
    Observe();
    WatchBall();
    // Counted before the observer is called, so that its FrameEnd finds this frame included in the
    // count, the corners and the lost runs.
    ++framesRun;
    if (config.observer) {
        config.observer->FrameEnd(*this);
    }
}

void GameSession::Observe() {
    const int state = int(MainState::GetState());
    // A run counts as lost only when one frame ends in Ingame and the next in Waiting. Leaving by
    // another state, such as Pause, does not count, and a state entered and left within one frame
    // goes unseen.
    if (lastState == int(MainState::State::Ingame) && state == int(MainState::State::Waiting)) {
        ++lostRuns;
    }
    lastState = state;
    const int32_t score = Hud() ? Hud()->scoreInt : 0;
    // One corner scores at most once a frame; a reset to 0 is not a corner.
    if (score > lastScore) {
        ++corners;
    }
    // Follows the score down as well: after 4 falls to 0, the first point of the next run is a
    // rise again and counts as a corner.
    lastScore = score;
}

void GameSession::WatchBall() {
    const MainObjControl* registry = MainObjControl::Instant();
    // Oldest first, or one position would overwrite the others. Outside a run the newest entry is
    // empty, and Drawn needs all three, so rolling is not recognised until three frames in a row
    // have ended in a run.
    ballEarliest = ballEarlier;
    ballEarlier = ballLatest;
    ballLatest.reset();
    if (registry && registry->playerCrt && MainState::GetState() == MainState::State::Ingame) {
        ballLatest = registry->playerCrt->GetTransform().Position();
    }
}

void GameSession::Drawn(bool momentMoved) {
    const MainObjControl* registry = MainObjControl::Instant();
    if (!registry || !registry->playerCrt) {
        return;
    }
    const Vec3 drawn = registry->playerCrt->GetTransform().Position();
    // Rolling: moved in each of the last two steps (drawn a step behind, the first frame after
    // a standstill shows the ball where it stood).
    if (momentMoved && Rolled(ballEarliest, ballEarlier) && Rolled(ballEarlier, ballLatest)) {
        ++rollingFramesDrawn;
        // Compared exactly, as any change at all counts as movement. Before the first drawn frame
        // `ballDrawn` is empty, which equals no position, so that frame is not counted as still.
        rollingFramesBallStill += ballDrawn == drawn ? 1 : 0;
    }
    // Kept for frames that do not count as rolling too, so that the first one that does is
    // compared with the frame just before it.
    ballDrawn = drawn;
}

void GameSession::FrameShown(double frameMicros) {
    if (frameTimes) {
        frameTimes->Add(frameMicros);
    }
}

bool GameSession::Done() const {
    // Without a limit the session is never done; a limit of 0 is reached before the first frame.
    return config.frames && framesRun >= *config.frames;
}

std::vector<std::string> GameSession::StatsLines() const {
    std::vector<std::string> lines;
    lines.push_back("frames: " + std::to_string(framesRun));
    lines.push_back(std::string("state: ") + StateName(MainState::GetState()));
    lines.push_back("score: " + std::to_string(Hud() ? Hud()->scoreInt : 0));
    lines.push_back("corners: " + std::to_string(corners));
    lines.push_back("runs: " + std::to_string(lostRuns));
    const MainObjControl* registry = MainObjControl::Instant();
    const float speed = registry && registry->playerCrt ? registry->playerCrt->speed : 0.0f;
    // Three decimals: the sum of 0.05 steps in single precision drifts in the sixth digit.
    lines.push_back("speed: " + FormatNumber(std::round(double(speed) * 1000.0) / 1000.0));
    lines.push_back("objects: " + std::to_string(Objects::Count()));
    lines.push_back("routines: " + std::to_string(EngineCore::Get().LiveRoutines()));
    // Whole microseconds, and 0 when no times are kept, so the lines are there with or without
    // `stats`.
    auto percentile = [](const std::unique_ptr<FrameHistogram>& times, double p) {
        return FormatNumber(std::round(times ? times->Percentile(p) : 0.0));
    };
    lines.push_back("frame_us_p50: " + percentile(frameTimes, 0.50));
    lines.push_back("frame_us_p99: " + percentile(frameTimes, 0.99));
    lines.push_back("frame_work_us_p50: " + percentile(workTimes, 0.50));
    lines.push_back("frame_work_us_p99: " + percentile(workTimes, 0.99));
    std::string controls;
    for (const auto& c : EngineCore::Get().ActiveControls()) {
        controls += (controls.empty() ? "" : " ") + c;
    }
    lines.push_back("controls: " + controls);
    // Only a drawing driver draws.
    if (rollingFramesDrawn > 0) {
        lines.push_back("rolling_frames_drawn: " + std::to_string(rollingFramesDrawn));
        lines.push_back("rolling_frames_ball_still: " + std::to_string(rollingFramesBallStill));
    }
    ServiceStats(lines);
    return lines;
}

void GameSession::ServiceStats(std::vector<std::string>& lines) const {
    const LocalServices* services = config.services;
    // Without services the list ends here, and `moreStats` is not asked either.
    if (!services) {
        return;
    }
    lines.push_back(std::string("banner: ") + (services->BannerShown() ? "shown" : "hidden"));
    lines.push_back("interstitials_shown: " + std::to_string(services->InterstitialsShown()));
    lines.push_back("placements_shown: " + std::to_string(services->PlacementsShown()));
    lines.push_back("rewarded_shown: " + std::to_string(services->RewardedShown()));
    lines.push_back("leaderboard: " + std::to_string(services->LeaderboardBest(
                                          ServiceIds::leaderboard_hueroll_highscore())));
    lines.push_back("notifications: " + std::to_string(services->NotificationsScheduled()));
    if (config.moreStats) {
        for (std::string& line : config.moreStats()) {
            lines.push_back(std::move(line));
        }
    }
}
