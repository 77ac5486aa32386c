/*
 * Sets up the games service in order: configuration, activation, then sign-in. Score reports and
 * the leaderboard screen are static, need no instance, and share one leaderboard id.
 */
#include "services/PlayGameScript.h"

#include "platform/Games.h"
#include "services/ServiceIds.h"

void PlayGameScript::OnFirstFrame() {
    const GamesClientConfig config{};
    Games().Initialise(config);
    Games().Activate();
    SignIn();
}

void PlayGameScript::SignIn() {
    Games().Authenticate([](bool) {});
}

void PlayGameScript::AddScoreToLeaderboard(int64_t score) {
    Games().ReportScore(score, ServiceIds::leaderboard_hueroll_highscore(), [](bool) {});
}

void PlayGameScript::ShowLeaderboardsUI() {
    Games().ShowLeaderboard(ServiceIds::leaderboard_hueroll_highscore());
}
