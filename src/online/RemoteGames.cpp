/*
 * Passes sign-in and scores to the device's own service and adds the server's side: an account,
 * delivery of runs and the world boards. Frame drives it, first running the transport's callbacks,
 * then looking for an awaited run. A run that made the reported score joins the store's pending
 * list; SendNextRun sends the front one, and RunAnswered removes it, tries again or signs in anew.
 * Sign-in and delivery share `backoff`. The overlay draws from `view`, and a change there shows
 * once `version` moves.
 */
#include "online/RemoteGames.h"

#include "local_services/LocalGames.h"
#include "local_services/OverlayHost.h"
#include "online/BoardOverlay.h"
#include "platform/Log.h"
#include "platform/SavedReplays.h"
#include "replay/LinkText.h"
#include "store/ServiceStore.h"

#include <algorithm>

namespace {
constexpr double kFirstBackoff = 1.0;
constexpr double kMaxBackoff = 30.0;
constexpr int kTopRows = 100;
// Frames a report waits for its run's replay: the game-over screen takes well under a second.
constexpr int kAwaitFrames = 1800;
constexpr const char* kOutOfReach = "The server is out of reach: try again later";

// Statuses that will not change on a second try: the run is dropped, with a line saying why.
bool RefusedForGood(int status) {
    return status == 400 || status == 413 || status == 422;
}

// One line for StatsLines, the player's row starred: "1 Ada 900; 2 Bo 750 *".
std::string RowsLine(const GlobalBoard& board, const std::string& playerId) {
    std::string line;
    for (const BoardRow& row : board.rows) {
        line += (line.empty() ? "" : "; ") + std::to_string(row.rank) + " " + row.name + " " +
                std::to_string(row.score) + (row.id == playerId ? " *" : "");
    }
    return line;
}

const char* SourceName(BoardView::Source source) {
    switch (source) {
    case BoardView::Source::Loading:
        return "loading";
    case BoardView::Source::Global:
        return "global";
    case BoardView::Source::Device:
        return "device";
    }
    return "";
}
} // namespace

RemoteGames::RemoteGames(Dependencies uses)
    : local(uses.local), deviceStore(uses.deviceStore), overlays(uses.overlays),
      store(uses.storage), transport(std::move(uses.transport)),
      latestRun(std::move(uses.latestRun)), devicePlayer(std::move(uses.devicePlayer)),
      watch(std::move(uses.watch)), replays(uses.replays) {}

RemoteGames::~RemoteGames() {
    // Cleared only while this object is still the current service, so one set in its place stays.
    if (&Games() == this) {
        SetGames(nullptr);
    }
}

void RemoteGames::Initialise(const GamesClientConfig& config) {
    local.Initialise(config);
}

void RemoteGames::Activate() {
    local.Activate();
}

// The device's board signs in at once; the server's account comes when the server answers.
void RemoteGames::Authenticate(std::function<void(bool)> done) {
    local.Authenticate(std::move(done));
    // A stored player needs no new registration, and runs left waiting from an earlier session
    // start going out here.
    if (store.Player()) {
        SendNextRun();
    } else {
        SignIn();
    }
}

void RemoteGames::SignIn() {
    // One registration at a time: each successful one would make another account.
    if (signingIn) {
        return;
    }
    signingIn = true;
    HttpRequest request = ServerApi::Register();
    request.delay = backoff;
    transport->Send(std::move(request), [this](const HttpResponse& r) { SignInAnswered(r); });
}

void RemoteGames::SignInAnswered(const HttpResponse& response) {
    // Cleared first, or the SignIn below would return at once and the retries would end.
    signingIn = false;
    const auto player =
        response.status == 201 ? ServerApi::ReadPlayer(response.body) : std::nullopt;
    if (!player) {
        // Anything but a 201 with a readable player is tried again, without a limit on the number
        // of tries, each after the wait that BackOff sets.
        BackOff(response);
        SignIn();
        return;
    }
    backoff = 0.0;
    store.SetPlayer(*player);
    Log::Write("online: signed in");
    SendNextRun();
}

void RemoteGames::ReportScore(int64_t score, const std::string& leaderboard,
                              std::function<void(bool)> done) {
    local.ReportScore(score, leaderboard, std::move(done));
    if (!latestRun) {
        return;
    }
    // The recorder may still hold the previous run when the score comes in, so its step count is
    // kept to tell the two apart. With 1200 steps before, the run is taken once the recorder shows
    // another count, say 1350. A second report replaces an awaited one.
    const auto before = latestRun();
    awaited = Awaited{score, before ? before->steps : 0, kAwaitFrames};
}

void RemoteGames::Frame() {
    transport->Poll();
    CheckAwaitedRun();
}

// Once a frame until the recorder has the run that made the report, or for a bounded time.
void RemoteGames::CheckAwaitedRun() {
    if (!awaited) {
        return;
    }
    const auto run = latestRun();
    if (run && run->steps != awaited->stepsBefore) {
        // Copied out because the reset destroys the Awaited that holds it. The reset makes sure
        // the run is collected once.
        const int64_t score = awaited->score;
        awaited.reset();
        Collect(*run, score);
    } else if (--awaited->framesLeft <= 0) {
        awaited.reset();
    }
}

// Only a run that made the reported best goes to the server; a lower one cannot change it.
void RemoteGames::Collect(const Run& run, int64_t score) {
    // AddPending comes last as it changes the store; it returns false for a run already waiting or
    // just added, and then nothing is sent.
    if (run.score == score && !run.replay.empty() && store.AddPending(run.replay)) {
        SendNextRun();
    }
}

void RemoteGames::SendNextRun() {
    const auto player = store.Player();
    // One run is under way at a time. A call that finds nothing to do is harmless, so callers need
    // not check first.
    if (sending || !player || store.Pending().empty()) {
        return;
    }
    sending = true;
    // A copy, because the list may change before the answer comes; RunAnswered uses it to remove
    // this very run, whatever is then at the front.
    const std::string replay = store.Pending().front();
    HttpRequest request = ServerApi::Submit(*player, replay);
    request.delay = backoff;
    transport->Send(std::move(request),
                    [this, replay](const HttpResponse& r) { RunAnswered(replay, r); });
}

void RemoteGames::RunAnswered(const std::string& replay, const HttpResponse& response) {
    // Cleared before anything else, so that the SendNextRun at the end can go on. After a 200 or a
    // final refusal it sends the next run without delay; after a failure the same run is still at
    // the front and goes again after the back-off.
    sending = false;
    if (response.status == 200 || RefusedForGood(response.status)) {
        backoff = 0.0;
        store.RemovePending(replay);
        if (response.status == 200) {
            ++delivered;
            Log::Write("online: run delivered");
        } else {
            Log::Write("online: the server refused a run (" + std::to_string(response.status) +
                       "): " + ServerApi::ErrorMessage(response.body));
        }
    } else if (response.status == 401) {
        // The server no longer knows this player: a new account takes the waiting runs.
        Log::Write("online: the server does not know this player; signing in again");
        // The run stays on the list. SignInAnswered calls SendNextRun once there is a new player,
        // hence the return below.
        store.ClearPlayer();
        SignIn();
        return;
    } else {
        BackOff(response);
    }
    SendNextRun();
}

void RemoteGames::BackOff(const HttpResponse& response) {
    // Zero means that nothing has failed since the last success, so a long outage logs one line
    // and not one per try.
    if (backoff == 0.0) {
        Log::Write(response.status == 0
                       ? "online: the server is out of reach; runs wait on the device"
                       : "online: the server answered " + std::to_string(response.status) +
                             "; runs wait on the device");
    }
    // Failures in a row wait 1, 2, 4, 8, 16 and then 30 seconds, as the clamp lifts 0 to 1 and
    // holds 32 to 30. A longer wait asked for by the server wins: 120 stays 120 for that try, and
    // a further failure without such a request falls back to 30.
    backoff = std::clamp(backoff * 2.0, kFirstBackoff, kMaxBackoff);
    backoff = std::max(backoff, double(response.retryAfter));
}

void RemoteGames::ShowLeaderboard(const std::string& id) {
    if (BoardShowing()) {
        return;
    }
    // Kept for ShowDevice, which reads this board's scores, and for Play, which opens it again
    // after a replay.
    leaderboard = id;
    view = std::make_shared<BoardView>();
    view->devicePlayer = devicePlayer;
    if (const auto player = store.Player()) {
        view->playerId = player->id;
        view->name = player->name;
    }
    view->submitName = Guarded([this](const std::string& name) { SetName(name); });
    // Without `watch` both callbacks stay empty, which tells the overlay that rows cannot be
    // watched.
    if (watch) {
        view->watchGlobal = Guarded(
            [this](ServerApi::Board board, const std::string& id) { WatchGlobal(board, id); });
        view->watchDevice = Guarded([this] { Play(replays->GetReplay("best")); });
    }
    overlays.Push(std::make_unique<BoardOverlay>(view, overlays.NextSortOrder()));
    // A waiting run goes ahead of the board reads, so the board has it.
    SendNextRun();
    LoadBoards();
}

void RemoteGames::LoadBoards() {
    boardFailed = false;
    boardAnswers = 2;
    // Each load has its own number, caught by its callbacks, so that BoardAnswered can tell
    // answers of an earlier load and leave the counters alone.
    const int load = ++boardLoad;
    const auto player = store.Player();
    for (const auto board : {ServerApi::Board::AllTime, ServerApi::Board::Today}) {
        transport->Send(
            ServerApi::Top(board, kTopRows),
            [this, board, load](const HttpResponse& r) { BoardAnswered(load, board, false, r); });
        if (player) {
            // Two answers are expected without a player and four with one. Counting up while
            // sending works because a callback runs in a later Poll, not inside Send.
            ++boardAnswers;
            transport->Send(ServerApi::Around(board, player->id, 0),
                            [this, board, load](const HttpResponse& r) {
                                BoardAnswered(load, board, true, r);
                            });
        }
    }
}

void RemoteGames::BoardAnswered(int load, ServerApi::Board board, bool around,
                                const HttpResponse& response) {
    // A later load (after a new name) supersedes this one.
    if (load != boardLoad) {
        return;
    }
    const auto read = response.status == 200 ? ServerApi::ReadBoard(response.body) : std::nullopt;
    // One failed or unreadable answer is enough to show the device's board instead, but the
    // decision waits until the last answer is in.
    boardFailed |= !read;
    const bool allTime = board == ServerApi::Board::AllTime;
    if (read && around) {
        auto& mine = allTime ? view->mineAllTime : view->mineToday;
        const auto it =
            std::find_if(read->rows.begin(), read->rows.end(),
                         [this](const BoardRow& row) { return row.id == view->playerId; });
        // A player missing from the answer clears the row, so none is left over from an earlier
        // load.
        mine = it == read->rows.end() ? std::nullopt : std::optional<BoardRow>(*it);
    } else if (read) {
        (allTime ? view->allTime : view->today) = *read;
    }
    // Failed answers count down too; otherwise the board would stay on Loading. `version` moves
    // once below, when all answers are in.
    if (--boardAnswers > 0) {
        return;
    }
    if (boardFailed) {
        ShowDevice();
    } else {
        view->source = BoardView::Source::Global;
    }
    ++view->version;
}

void RemoteGames::ShowDevice() {
    view->source = BoardView::Source::Device;
    view->device = deviceStore.Scores(leaderboard);
    // An empty replay counts as none, so the row is not offered for watching.
    view->deviceReplay = replays != nullptr && !replays->GetReplay("best").empty();
}

void RemoteGames::WatchGlobal(ServerApi::Board board, const std::string& playerId) {
    SayOnBoard(view->watchMessage, "Loading the run...");
    transport->Send(ServerApi::ReplayOf(board, playerId),
                    [this](const HttpResponse& r) { ReplayAnswered(r); });
}

void RemoteGames::ReplayAnswered(const HttpResponse& response) {
    // The player closed the board meanwhile: nothing starts by itself.
    if (!BoardShowing()) {
        return;
    }
    // A status other than 200, an unreadable answer and text that does not decode all end up as
    // empty `bytes`; only the missing answer gets a message of its own.
    const auto text = response.status == 200 ? ServerApi::ReadReplay(response.body) : std::nullopt;
    std::string error;
    const auto bytes = text ? LinkText::Decode(*text, error) : std::nullopt;
    if (!bytes) {
        SayOnBoard(view->watchMessage,
                   response.status == 0 ? kOutOfReach : "This run cannot be watched");
        return;
    }
    Play(*bytes);
}

// The board opens again when the replay ends, where the player left it.
void RemoteGames::Play(std::span<const uint8_t> bytes) {
    // The text `watch` returns takes the place of "Loading the run...", and an empty one clears
    // it.
    SayOnBoard(view->watchMessage, watch(bytes, Guarded([this] { ShowLeaderboard(leaderboard); })));
}

// `message` is one of the view's own strings, changed in place; moving `version` is what makes the
// overlay draw it.
void RemoteGames::SayOnBoard(std::string& message, const std::string& text) {
    message = text;
    ++view->version;
}

void RemoteGames::SetName(const std::string& name) {
    const auto player = store.Player();
    if (!player) {
        SayOnBoard(view->nameMessage, "Not signed in yet: try again in a moment");
        return;
    }
    transport->Send(ServerApi::SetName(*player, name),
                    [this, name](const HttpResponse& r) { NameAnswered(name, r); });
}

void RemoteGames::NameAnswered(const std::string& name, const HttpResponse& response) {
    if (response.status == 200) {
        auto player = *store.Player();
        // The name in the server's answer goes before the typed one, which serves when the answer
        // has none. The rest of the stored player is kept.
        player.name = ServerApi::ReadName(response.body).value_or(name);
        store.SetPlayer(player);
        view->name = player.name;
        view->nameMessage = "Name saved";
        // The rows carry names, so both boards are read again. The last answer moves `version`,
        // which also brings "Name saved" to the screen.
        LoadBoards();
        return;
    }
    const std::string message = ServerApi::ErrorMessage(response.body);
    // Tried in order: no answer at all, a refusal without a message, then the server's own words.
    SayOnBoard(view->nameMessage, response.status == 0 ? kOutOfReach
                                  : message.empty()    ? "The server refused the name"
                                                       : message);
}

std::vector<std::string> RemoteGames::StatsLines() const {
    std::vector<std::string> lines;
    lines.push_back(std::string("online: ") + (store.Player() ? "signed in" : "signing in"));
    lines.push_back("online_pending: " + std::to_string(store.Pending().size()));
    lines.push_back("online_delivered: " + std::to_string(delivered));
    // No board lines before a board has first been opened, since `view` is made there.
    if (view) {
        lines.push_back(std::string("board: ") + SourceName(view->source));
        lines.push_back("board_alltime: " + RowsLine(view->allTime, view->playerId));
        lines.push_back("board_today: " + RowsLine(view->today, view->playerId));
        lines.push_back("board_name: " + view->nameMessage);
    }
    return lines;
}
