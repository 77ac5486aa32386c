/*
 * Decides once per frame whether to tap, from the main state: the start logic on the home and
 * game-over screens, the steering during a run. The two halves meet in `starting`, which a start
 * tap sets and the first in-game frame clears, counting the run.
 */
#include "session/AutoplayBot.h"

#include "screens/InGameScript.h"
#include "screens/MainCanvas.h"
#include "world/ArrowControl.h"
#include "world/ArrowUnit.h"
#include "world/MainObjControl.h"
#include "world/MainState.h"
#include "world/RoadControl.h"

bool AutoplayBot::WantsTap(int64_t frame) {
    if (frame < config.fromFrame) {
        return false;
    }
    const MainState::State state = MainState::GetState();
    if (state == MainState::State::Ingame) {
        if (starting) {
            starting = false;
            ++runsStarted;
        }
        return WantsTurn();
    }
    if (state == MainState::State::Home || state == MainState::State::GameOver) {
        return WantsStart(frame);
    }
    return false;
}

bool AutoplayBot::WantsStart(int64_t frame) {
    // A second of frames covers the fade and the reload of trying again.
    constexpr int64_t kRetryFrames = 90;
    // After a start tap in frame 100 the next may come in frame 190 at the earliest, unless the
    // run began meanwhile.
    if (runsStarted >= config.runs || (starting && frame - startFrame < kRetryFrames)) {
        return false;
    }
    starting = true;
    startFrame = frame;
    return true;
}

bool AutoplayBot::WantsTurn() const {
    MainObjControl* registry = MainObjControl::Instant();
    if (!registry || !registry->arrowCrt || !registry->roadCrt) {
        return false;
    }
    ArrowControl& arrows = *registry->arrowCrt;
    const auto& points = registry->roadCrt->listPointActive;
    // Two points are needed to form the direction of the branch.
    if (!arrows.currentArrow || arrows.isGameOver || arrows.currentArrow->roting ||
        points.size() < 2) {
        return false;
    }
    // The current arrow stands at the corner the ball is heading for, point 0 of the window.
    const Vec3 trueBranch = glm::normalize(points[1] - points[0]);
    const bool showsTrue = ApproxEqual(arrows.GetDirect(), trueBranch);
    const InGameScript* hud = MainCanvas::Main() ? MainCanvas::Main()->inGameScript : nullptr;
    const bool steerIntoBonus = config.dieAt && hud && hud->scoreInt >= *config.dieAt;
    // A tap is wanted only while the arrow shows the wrong side for the current aim, so a correct
    // arrow is left alone.
    return steerIntoBonus ? showsTrue : !showsTrue;
}
