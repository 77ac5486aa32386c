#pragma once
// The games service with a server: anonymous sign-in once (the id and secret kept in the
// store), the replay of each best run sent to the server and kept in the store until it has
// an answer, and the world board in the leaderboard overlay. The device's own board is kept
// too, and shown, saying so, while the server is out of reach. Nothing here waits on the
// network: answers come back at the start of a frame.
#include "local_services/LocalGames.h"
#include "online/BoardView.h"
#include "online/HttpTransport.h"
#include "online/OnlineStore.h"
#include "platform/Games.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

class OverlayHost;
class PrefsStorage;
class SavedReplays;
class ServiceStore;

class RemoteGames : public GamesService {
public:
    // The latest run the game has a replay of: the score it claims and its link text.
    struct Run {
        int64_t score = 0;
        // Tells one game over from the next: the step it came at.
        uint32_t steps = 0;
        std::string replay;
    };
    using LatestRun = std::function<std::optional<Run>()>;
    using Watch = LocalGames::Watch;

    // What it builds on and reaches.
    struct Dependencies {
        // The device's board, which keeps every report too.
        LocalGames& local;
        ServiceStore& deviceStore;
        OverlayHost& overlays;
        // Where the account and the waiting runs are kept.
        PrefsStorage& storage;
        std::unique_ptr<HttpTransport> transport;
        LatestRun latestRun;
        // How the device's board names this player.
        std::string devicePlayer = "You";
        // Where a row's replay plays; none: the rows cannot be watched.
        Watch watch;
        // The replay of this device's best ("best"); may be null.
        const SavedReplays* replays = nullptr;
    };

    explicit RemoteGames(Dependencies uses);
    ~RemoteGames() override;
    RemoteGames(const RemoteGames&) = delete;
    RemoteGames& operator=(const RemoteGames&) = delete;

    void Initialise(const GamesClientConfig& config) override;
    void Activate() override;
    void Authenticate(std::function<void(bool)> done) override;
    void ReportScore(int64_t score, const std::string& leaderboard,
                     std::function<void(bool)> done) override;
    void ShowLeaderboard(const std::string& leaderboard) override;

    // Main thread, once a frame (the services' phase): the server's answers, the awaited run.
    void Frame();

    // The display name, as the server will show it; the answer lands in the overlay.
    void SetName(const std::string& name);

    // "key: value" lines: the account, the waiting runs, and what the overlay last showed.
    std::vector<std::string> StatsLines() const;
    size_t Pending() const { return store.Pending().size(); }
    bool SignedIn() const { return store.Player().has_value(); }

private:
    void SignIn();
    void SignInAnswered(const HttpResponse& response);
    void CheckAwaitedRun();
    void Collect(const Run& run, int64_t score);
    // The oldest waiting run to the server, unless one is on its way.
    void SendNextRun();
    void RunAnswered(const std::string& replay, const HttpResponse& response);
    void BackOff(const HttpResponse& response);
    void LoadBoards();
    void BoardAnswered(int load, ServerApi::Board board, bool around, const HttpResponse& response);
    void ShowDevice();
    bool BoardShowing() const { return view && view.use_count() > 1; }
    void WatchGlobal(ServerApi::Board board, const std::string& playerId);
    void ReplayAnswered(const HttpResponse& response);
    void Play(std::span<const uint8_t> bytes);
    void SayOnBoard(std::string& message, const std::string& text);
    void NameAnswered(const std::string& name, const HttpResponse& response);
    // `action`, to run later from outside (the overlay, the end of a replay): it does nothing
    // once this service has gone. The transport's answers need none: it goes with this.
    template <typename Action> auto Guarded(Action action) {
        return [alive = std::weak_ptr<bool>(alive), action = std::move(action)](auto&&... args) {
            if (!alive.expired()) {
                action(std::forward<decltype(args)>(args)...);
            }
        };
    }

    LocalGames& local;
    ServiceStore& deviceStore;
    OverlayHost& overlays;
    OnlineStore store;
    std::unique_ptr<HttpTransport> transport;
    LatestRun latestRun;
    std::string devicePlayer;
    Watch watch;
    const SavedReplays* replays;

    // The identifier the game shows: the device's board is kept under it.
    std::string leaderboard;
    std::shared_ptr<BoardView> view;
    // Board answers still to come for the overlay's current load.
    int boardLoad = 0;
    int boardAnswers = 0;
    bool boardFailed = false;
    bool signingIn = false;
    bool sending = false;
    // Seconds before the next try after a failure; 0 after a success.
    double backoff = 0.0;
    int delivered = 0;
    // A reported best whose run's replay is not complete yet: the game reports before the
    // game-over screen settles, and the recorder keeps the run once it has.
    struct Awaited {
        int64_t score = 0;
        uint32_t stepsBefore = 0;
        int framesLeft = 0;
    };
    std::optional<Awaited> awaited;
    // Expires with this service.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
