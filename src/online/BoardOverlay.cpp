#include "online/BoardOverlay.h"

#include "online/NameField.h"
#include "ui/UiKit.h"

using namespace kit;

namespace {
constexpr float kRowHeight = 95.0f;
constexpr float kFirstRow = -430.0f;
constexpr size_t kNameLimit = 20;

std::string Shown(const std::string& name) {
    return name.empty() ? "Anonymous" : name;
}

SceneObject& Tab(SceneObject& card, const std::string& label, float x) {
    SceneObject& tab = Widget(label, card, Vec2(0.5f, 1.0f), Vec2(x, -230.0f), Vec2(380.0f, 90.0f));
    Paint(tab, kPaper, 45.0f, "", true);
    Label(Widget("Label", tab, Vec2(0.5f), Vec2(0.0f), Vec2(360.0f, 70.0f)), label, 44.0f, kSlate);
    return tab;
}
} // namespace

BoardOverlay::BoardOverlay(std::shared_ptr<const BoardView> shown, int sortOrder)
    : view(std::move(shown)) {
    SceneObject& o = Layer("BoardOverlay", sortOrder);
    root = Ref<Canvas>(o.Get<Canvas>());
    Paint(FullScreen("Backdrop", o), Color(0.09f, 0.10f, 0.18f, 0.72f), 0.0f, "", true);
    card = &Widget("Card", o, Vec2(0.5f), Vec2(0.0f), Vec2(940.0f, 1780.0f));
    Paint(*card, kWhite, 70.0f);
    Label(Widget("Title", *card, Vec2(0.5f, 1.0f), Vec2(0.0f, -110.0f), Vec2(700.0f, 90.0f)),
          "LEADERBOARD", 72.0f, kSlate);
    closeControl = &CloseControl(*card, Vec2(-90.0f, -90.0f));
    closeControl->Get<Image>()->color = kPaper;
    todayTab = &Tab(*card, "TODAY", -210.0f);
    allTimeTab = &Tab(*card, "ALL TIME", 210.0f);

    SceneObject& field =
        Widget("NameField", *card, Vec2(0.5f, 1.0f), Vec2(0.0f, -1540.0f), Vec2(700.0f, 110.0f));
    Paint(field, kPaper, 55.0f);
    auto& input = field.Add<InputField>();
    input.placeholder = "Your name";
    input.characterLimit = kNameLimit;
    input.text = view->name;
    auto& listener = field.Add<NameField>();
    listener.submit = view->submitName;
    input.onEndEdit.Bind(listener, "SubmitName");
    Build();
}

void BoardOverlay::Build() {
    builtVersion = view->version;
    if (rows != nullptr) {
        Objects::Destroy(*rows);
    }
    rows = &FullScreen("Rows", *card);
    watchable.clear();
    pressed = nullptr;
    const bool global = view->source == BoardView::Source::Global;
    todayTab->SetActive(global);
    allTimeTab->SetActive(global);
    todayTab->Get<Image>()->color = showToday ? kSky : kPaper;
    allTimeTab->Get<Image>()->color = showToday ? kPaper : kSky;
    if (view->source == BoardView::Source::Loading) {
        Status(*rows, "Loading the world board...");
    } else if (global) {
        GlobalRows(*rows);
    } else {
        DeviceRows(*rows);
    }
    Label(
        Widget("WatchMessage", *rows, Vec2(0.5f, 1.0f), Vec2(0.0f, -1465.0f), Vec2(860.0f, 60.0f)),
        view->watchMessage, 36.0f, kMuted, false);
    Label(Widget("NameMessage", *rows, Vec2(0.5f, 1.0f), Vec2(0.0f, -1650.0f), Vec2(860.0f, 70.0f)),
          view->nameMessage, 36.0f, kMuted, false);
}

std::function<void()> BoardOverlay::WatchGlobal(const std::string& playerId) const {
    if (!view->watchGlobal) {
        return nullptr;
    }
    const auto board = showToday ? ServerApi::Board::Today : ServerApi::Board::AllTime;
    return [shown = view, board, playerId] { shown->watchGlobal(board, playerId); };
}

void BoardOverlay::Status(SceneObject& parent, const std::string& text) {
    Label(Widget("Status", parent, Vec2(0.5f, 1.0f), Vec2(0.0f, -330.0f), Vec2(860.0f, 70.0f)),
          text, 40.0f, kMuted, false);
}

void BoardOverlay::Empty(SceneObject& parent) {
    Label(Widget("Empty", parent, Vec2(0.5f, 1.0f), Vec2(0.0f, kFirstRow), Vec2(800.0f, 80.0f)),
          "No scores yet", 48.0f, kMuted, false);
}

void BoardOverlay::GlobalRows(SceneObject& parent) {
    const GlobalBoard& board = showToday ? view->today : view->allTime;
    const auto& mine = showToday ? view->mineToday : view->mineAllTime;
    Status(parent, showToday ? "World board of " + board.day + " (UTC)" : "World board, all time");
    bool mineShown = false;
    for (size_t i = 0; i < board.rows.size() && i < kRows; ++i) {
        const BoardRow& row = board.rows[i];
        const bool isMine = row.id == view->playerId;
        mineShown |= isMine;
        Row(parent, i, row.rank, Shown(row.name), row.score, isMine, WatchGlobal(row.id));
    }
    if (board.rows.empty()) {
        Empty(parent);
    }
    if (mine && !mineShown) {
        Row(parent, kRows, mine->rank, Shown(mine->name), mine->score, true, WatchGlobal(mine->id));
    }
}

void BoardOverlay::DeviceRows(SceneObject& parent) {
    Status(parent, "This device's board: the server is out of reach");
    if (view->device.empty()) {
        Empty(parent);
    }
    for (size_t i = 0; i < view->device.size() && i < kRows; ++i) {
        const auto& entry = view->device[i];
        // The store keeps the replay of this device's best only: the top row of its player.
        const bool mine = entry.player == view->devicePlayer;
        const bool best = mine && view->deviceReplay && i == 0;
        Row(parent, i, int64_t(i + 1), entry.player, entry.score, mine,
            best ? view->watchDevice : nullptr);
    }
}

void BoardOverlay::Row(SceneObject& parent, size_t slot, int64_t rank, const std::string& name,
                       int64_t score, bool mine, std::function<void()> watch) {
    const float y = kFirstRow - kRowHeight * float(slot);
    SceneObject& row = Widget("Row", parent, Vec2(0.5f, 1.0f), Vec2(0.0f, y), Vec2(820.0f, 84.0f));
    Paint(row, mine ? kSky : (slot % 2 ? kWhite : kPaper), 42.0f);
    const Color ink = rank == 1 ? Color(0.62f, 0.42f, 0.05f, 1.0f) : kSlate;
    Label(Widget("Rank", row, Vec2(0.0f, 0.5f), Vec2(80.0f, 0.0f), Vec2(130.0f, 70.0f)),
          std::to_string(rank), 44.0f, ink);
    Label(Widget("Name", row, Vec2(0.0f, 0.5f), Vec2(420.0f, 0.0f), Vec2(480.0f, 70.0f)), name,
          42.0f, kSlate, mine, TextAlign::Left);
    const float scoreX = watch ? -170.0f : -130.0f;
    Label(Widget("Score", row, Vec2(1.0f, 0.5f), Vec2(scoreX, 0.0f), Vec2(200.0f, 70.0f)),
          std::to_string(score), 44.0f, ink, true, TextAlign::Right);
    if (watch) {
        Paint(Widget("Watch", row, Vec2(1.0f, 0.5f), Vec2(-45.0f, 0.0f), Vec2(52.0f)), kSlate, 0.0f,
              "icon_resume");
        watchable.push_back({&row, std::move(watch)});
    }
}

bool BoardOverlay::Clicked(const OverlayInput& input, SceneObject& control) {
    if (input.pointerPressed && Hit(control, input.pointerPosition, input.screenSize)) {
        pressed = &control;
    }
    return input.pointerReleased && pressed == &control &&
           Hit(control, input.pointerPosition, input.screenSize);
}

bool BoardOverlay::Frame(const OverlayInput& input, float) {
    if (input.pointerPressed) {
        pressed = nullptr;
    }
    const bool close = Clicked(input, *closeControl);
    if (Clicked(input, *todayTab) || Clicked(input, *allTimeTab)) {
        showToday = pressed == todayTab;
        builtVersion = -1;
    }
    std::function<void()> watch;
    for (const Watchable& row : watchable) {
        if (Clicked(input, *row.row)) {
            watch = row.watch;
        }
    }
    if (input.pointerReleased) {
        pressed = nullptr;
    }
    // After the rows' loop: what it starts may rebuild them.
    if (watch) {
        watch();
    }
    if (builtVersion != view->version) {
        Build();
    }
    return !(close || input.backPressed);
}
