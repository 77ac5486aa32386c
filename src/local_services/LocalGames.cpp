/*
 * Keeps scores in the device's store under one player name and shows them as an overlay.
 * Authenticate has to come first: until then scores are not kept and no leaderboard opens.
 * Outcomes are posted to the main thread, so a caller's callback does not run inside its own call.
 */
#include "local_services/LocalGames.h"

#include "local_services/LeaderboardOverlay.h"
#include "local_services/OverlayHost.h"
#include "local_services/TrackedLeaderboard.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/SavedReplays.h"
#include "store/ServiceStore.h"

namespace {
// Outcomes reach the game on the main thread, as a phone's service would report them.
void Report(std::function<void(bool)> done, bool outcome) {
    // A caller may pass no callback; an empty std::function would throw when called.
    if (done) {
        MainThread::Post([done = std::move(done), outcome] { done(outcome); });
    }
}

} // namespace

LocalGames::LocalGames(OverlayHost& overlays, ServiceStore& store, std::string player)
    : overlays(overlays), store(store), player(std::move(player)) {}

void LocalGames::Initialise(const GamesClientConfig&) {}

void LocalGames::Activate() {}

void LocalGames::Authenticate(std::function<void(bool)> done) {
    signedIn = true;
    Report(std::move(done), true);
}

void LocalGames::ReportScore(int64_t score, const std::string& leaderboard,
                             std::function<void(bool)> done) {
    // A score reported before sign-in is not stored, and its callback gets false.
    if (signedIn) {
        store.KeepBest(leaderboard, player, score);
    }
    Report(std::move(done), signedIn);
}

void LocalGames::ShowLeaderboard(const std::string& leaderboard) {
    if (!signedIn) {
        Log::Write("games: not signed in; no leaderboard to show");
        return;
    }
    // A request made while the flag is set is ignored. The flag is handed to the overlay below;
    // this class only reads it.
    if (showing) {
        return;
    }
    std::function<void()> watchBest;
    // Without a player, a replay store or a saved best, `watchBest` stays empty.
    if (watch && replays && !replays->GetReplay("best").empty()) {
        // The name is captured by value because the tap comes after this call has returned. The
        // replay is fetched again at the tap, and the board reopens once the game is back.
        watchBest = [this, leaderboard] {
            watch(replays->GetReplay("best"),
                  [this, leaderboard] { ShowLeaderboard(leaderboard); });
        };
    }
    overlays.Push(std::make_unique<TrackedLeaderboard>(store.Scores(leaderboard), player,
                                                       overlays.NextSortOrder(), showing,
                                                       std::move(watchBest)));
}

int64_t LocalGames::Best(const std::string& leaderboard) const {
    const auto scores = store.Scores(leaderboard);
    // Takes the first entry, so it relies on the store listing the best score first.
    return scores.empty() ? 0 : scores.front().score;
}
