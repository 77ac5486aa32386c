/*
 * Shows the top scores on a card over a dimmed backdrop and lets the player start a replay from
 * their own best row. The constructor lays out everything once from the scores it is given; Row
 * adds one line and may mark it as the watchable one. Frame then only tests presses and releases
 * against the card, the close control and that row, and returns false when the board should close.
 */
#include "local_services/LeaderboardOverlay.h"

#include "ui/UiKit.h"

#include <algorithm>

using namespace kit;

namespace {
// Both are in canvas units; kFirstRow is measured from the card's top edge, downwards being
// negative.
constexpr float kRowHeight = 100.0f;
constexpr float kFirstRow = -350.0f;
} // namespace

LeaderboardOverlay::LeaderboardOverlay(const std::vector<ServiceStore::Score>& scores,
                                       const std::string& player, int sortOrder,
                                       std::function<void()> watch)
    : watchBest(std::move(watch)) {
    SceneObject& o = Layer("LeaderboardOverlay", sortOrder);
    root = Ref<Canvas>(o.Get<Canvas>());
    Paint(FullScreen("Backdrop", o), Color(0.09f, 0.10f, 0.18f, 0.72f), 0.0f, "", true);
    // The card grows with its rows.
    const size_t rows = std::max<size_t>(1, std::min(scores.size(), kRows));
    // Three scores give 440 + 300 = 740. An empty list still counts as one row, which leaves space
    // for the "No scores yet" line.
    const float height = 440.0f + kRowHeight * float(rows);
    SceneObject& card = Widget("Card", o, Vec2(0.5f), Vec2(0.0f, 60.0f), Vec2(940.0f, height));
    Paint(card, kWhite, 70.0f);
    // The parameterless name is the local reference; the member keeps its address for the hit
    // tests in Frame.
    this->card = &card;
    SceneObject& icon = Widget("Icon", card, Vec2(0.5f, 1.0f), Vec2(0.0f, -110.0f), Vec2(110.0f));
    Paint(icon, kSky, 0.0f, "circle");
    Paint(Widget("Glyph", icon, Vec2(0.5f), Vec2(0.0f), Vec2(70.0f)), kSlate, 0.0f,
          "icon_leaderboard");
    Label(Widget("Title", card, Vec2(0.5f, 1.0f), Vec2(0.0f, -220.0f), Vec2(800.0f, 90.0f)),
          "LEADERBOARD", 72.0f, kSlate);
    closeControl = &CloseControl(card, Vec2(-90.0f, -90.0f));
    closeControl->Get<Image>()->color = kPaper;

    if (scores.empty()) {
        Label(Widget("Empty", card, Vec2(0.5f, 1.0f), Vec2(0.0f, kFirstRow), Vec2(800.0f, 80.0f)),
              "No scores yet", 52.0f, kMuted, false);
    }
    // Rank is the position in the list: nothing is sorted here, so the scores must come in best
    // first.
    for (size_t i = 0; i < scores.size() && i < kRows; ++i) {
        Row(card, i + 1, scores[i], scores[i].player == player);
    }
}

void LeaderboardOverlay::Row(SceneObject& card, size_t rank, const ServiceStore::Score& entry,
                             bool mine) {
    // Rank 1 lies at -350 and rank 3 at -350 - 200 = -550.
    const float y = kFirstRow - kRowHeight * float(rank - 1);
    SceneObject& row = Widget("Row", card, Vec2(0.5f, 1.0f), Vec2(0.0f, y), Vec2(820.0f, 88.0f));
    // The player's rows are blue; the others alternate by rank, odd ones in kPaper and even ones
    // in white.
    Paint(row, mine ? kSky : (rank % 2 ? kPaper : kWhite), 44.0f);
    // Deep gold: it reads on the sky blue of the player's own row too.
    const Color ink = rank == 1 ? Color(0.36f, 0.22f, 0.0f, 1.0f) : kSlate;
    Label(Widget("Rank", row, Vec2(0.0f, 0.5f), Vec2(80.0f, 0.0f), Vec2(100.0f, 70.0f)),
          std::to_string(rank), 48.0f, ink);
    Label(Widget("Name", row, Vec2(0.0f, 0.5f), Vec2(420.0f, 0.0f), Vec2(520.0f, 70.0f)),
          entry.player, 46.0f, kSlate, mine, TextAlign::Left);
    // The store keeps the replay of the device's best only: the player's top row.
    const bool watchable = mine && watchBest && bestRow == nullptr;
    // The score moves 40 units further left where the watch icon needs the right end of the row.
    Label(Widget("Score", row, Vec2(1.0f, 0.5f), Vec2(watchable ? -170.0f : -130.0f, 0.0f),
                 Vec2(200.0f, 70.0f)),
          std::to_string(entry.score), 48.0f, ink, true, TextAlign::Right);
    if (watchable) {
        Paint(Widget("Watch", row, Vec2(1.0f, 0.5f), Vec2(-45.0f, 0.0f), Vec2(52.0f)), kSlate, 0.0f,
              "icon_resume");
        // A control: a tap over a finger's height about it plays the run.
        row.Add<UiButton>();
        bestRow = &row;
    }
}

// The close control, or a tap that begins and ends off the card, closes the board.
bool LeaderboardOverlay::Frame(const OverlayInput& input, float) {
    const auto closes = [&] {
        return Hit(*closeControl, input.pointerPosition, input.screenSize) ||
               !Hit(*card, input.pointerPosition, input.screenSize);
    };
    if (input.pointerPressed) {
        closePressed = closes();
    }
    // Both ends of the tap must pass the test, so a drag that starts on the card and leaves it
    // does not close the board.
    const bool clicked = input.pointerReleased && closePressed && closes();
    const auto onBest = [&] {
        return bestRow != nullptr && Hit(*bestRow, input.pointerPosition, input.screenSize);
    };
    if (input.pointerPressed) {
        // Kept apart from closePressed, so a press that began off the row cannot start the replay
        // when released on it.
        bestPressed = onBest();
    }
    const bool watch = input.pointerReleased && bestPressed && onBest();
    // Reset only after both clicks are worked out, since they read these flags, and before
    // watchBest runs.
    if (input.pointerReleased) {
        closePressed = false;
        bestPressed = false;
    }
    if (watch) {
        watchBest();
    }
    // Starting the replay does not by itself close the board; the result depends on the close tap
    // and the back key alone.
    return !(clicked || input.backPressed);
}
