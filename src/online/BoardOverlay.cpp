/*
 * Shows the score board as a card and turns the pointer into taps, scrolling and closing. Place
 * fits the fixed widgets to the window, and Build makes everything that depends on the data anew
 * under one "Rows" object. Frame handles a frame's input first and calls Build at its end when the
 * view's version differs from the one built; setting builtVersion to -1 asks for that rebuild. The
 * view is shared and read-only here, so new data arrives as a changed version, and actions leave
 * through its callbacks.
 */
#include "online/BoardOverlay.h"

#include "online/NameField.h"
#include "platform/Input.h"
#include "ui/UiKit.h"

#include <algorithm>
#include <cmath>

using namespace kit;

namespace {
constexpr float kCardWidth = 940.0f;
constexpr float kRowWidth = 820.0f;
constexpr float kTabWidth = 320.0f;
constexpr size_t kNameLimit = 20;

std::string Shown(const std::string& name) {
    return name.empty() ? "Anonymous" : name;
}

SceneObject& Tab(SceneObject& card, const std::string& label) {
    SceneObject& tab = Widget(label, card, kTop, Vec2(0.0f), Vec2(kTabWidth, 90.0f));
    Paint(tab, kPaper, 45.0f, "", true);
    // A control: its hit area is a finger's, and the page's tests measure it.
    tab.Add<UiButton>();
    Label(Widget("Label", tab, kCentre, Vec2(0.0f), Vec2(300.0f, 70.0f)), label, 44.0f, kSlate);
    return tab;
}

// Always anchors at the top centre, so the y positions from Measure are negative, counting down
// from the card's top edge.
void Move(SceneObject& o, Vec2 position, Vec2 size) {
    o.Get<RectTransform>()->Place(kTop, position, size);
}
} // namespace

BoardOverlay::BoardOverlay(std::shared_ptr<const BoardView> shown, int sortOrder)
    : view(std::move(shown)) {
    SceneObject& o = Layer("BoardOverlay", sortOrder);
    root = Ref<Canvas>(o.Get<Canvas>());
    Paint(FullScreen("Backdrop", o), Color(0.09f, 0.10f, 0.18f, 0.72f), 0.0f, "", true);
    card = &Widget("Card", o, kCentre, Vec2(0.0f), Vec2(kCardWidth, 1780.0f));
    Paint(*card, kWhite, 70.0f);
    title = &Widget("Title", *card, kTop, Vec2(0.0f), Vec2(640.0f, 90.0f));
    Label(*title, "LEADERBOARD", 72.0f, kSlate);
    closeControl = &CloseControl(*card, Vec2(-90.0f, -90.0f));
    closeControl->Get<Image>()->color = kPaper;
    todayTab = &Tab(*card, "TODAY");
    allTimeTab = &Tab(*card, "ALL TIME");

    field = &Widget("NameField", *card, kTop, Vec2(0.0f), Vec2(700.0f, 110.0f));
    Paint(*field, kPaper, 55.0f);
    auto& input = field->Add<InputField>();
    input.placeholder = "Your name";
    input.characterLimit = kNameLimit;
    input.text = view->name;
    auto& listener = field->Add<NameField>();
    listener.submit = view->submitName;
    input.onEndEdit.Bind(listener, "SubmitName");
    // Comes before the first Build, which reads the layout for every row it makes.
    Place(Input::ScreenSize());
    Build();
}

// Top to bottom: the tabs beside the close control, the status line, the rows, the watch
// message, the name field and its message. Each row and control a finger's height apart.
BoardOverlay::Layout BoardOverlay::Measure(Vec2 screen) {
    const float target = Ui::MinTarget(screen);
    // The window's height in canvas units: 1080 x 2400 scales by 1 and gives 2400, while 1920 x
    // 1080 scales by 0.5625 and gives 1920.
    const float unitsTall = screen.y / std::min(screen.x / 1080.0f, screen.y / 1920.0f);
    Layout l;
    // At 1080 x 1920 with a target of 85 or less, the step is 95, the card 1880 tall and the list
    // runs from -207.5 to -1630; 1422.5 / 95 makes 14 visible rows.
    l.step = std::max(95.0f, target + 10.0f);
    l.cardHeight = std::min(unitsTall - 40.0f, 2300.0f);
    l.tabY = -std::max(90.0f, target * 0.5f + 20.0f);
    l.listTop = l.tabY - l.step * 0.5f - 70.0f;
    l.nameMessageY = 45.0f - l.cardHeight;
    l.fieldY = l.nameMessageY + 40.0f + l.step * 0.5f;
    l.watchMessageY = l.fieldY + l.step * 0.5f + 35.0f;
    const float listBottom = l.watchMessageY + 35.0f;
    // At least two rows, so that one is left for the list when the player's own row takes a slot;
    // InSight and LastFirst subtract that slot from an unsigned count.
    l.visible = size_t(std::max(2.0f, std::floor((l.listTop - listBottom) / l.step)));
    return l;
}

void BoardOverlay::Place(Vec2 screen) {
    placedFor = screen;
    layout = Measure(screen);
    card->Get<RectTransform>()->Place(kCentre, Vec2(0.0f), Vec2(kCardWidth, layout.cardHeight));
    const float tabHeight = layout.step - 20.0f;
    Move(*todayTab, Vec2(-270.0f, layout.tabY), Vec2(kTabWidth, tabHeight));
    Move(*allTimeTab, Vec2(70.0f, layout.tabY), Vec2(kTabWidth, tabHeight));
    Move(*title, Vec2(-80.0f, layout.tabY), Vec2(640.0f, 90.0f));
    Move(*field, Vec2(0.0f, layout.fieldY), Vec2(700.0f, 110.0f));
}

// Destroys the former rows and makes new ones from the view as it is now. Choosing the entries
// comes before clamping the scroll position, and that before drawing, since each step reads the
// result of the one before.
void BoardOverlay::Build() {
    builtVersion = view->version;
    if (rows != nullptr) {
        Objects::Destroy(*rows);
    }
    rows = &FullScreen("Rows", *card);
    // These point at rows that were just destroyed. A press still under way is dropped with them,
    // so its release counts as no tap.
    watchable.clear();
    pressed = nullptr;
    const bool global = view->source == BoardView::Source::Global;
    todayTab->SetActive(global);
    allTimeTab->SetActive(global);
    title->SetActive(!global);
    todayTab->Get<Image>()->color = showToday ? kSky : kPaper;
    allTimeTab->Get<Image>()->color = showToday ? kPaper : kSky;
    mineBelow.reset();
    entries.clear();
    if (view->source == BoardView::Source::Loading) {
        Status(*rows, "Loading the world board...");
    } else {
        entries = global ? GlobalEntries() : DeviceEntries();
        if (entries.empty()) {
            Empty(*rows);
        }
    }
    // The new list may be shorter than the one scrolled through before.
    first = std::min(first, LastFirst());
    const auto shown = InSight();
    for (size_t slot = 0; slot < shown.size(); ++slot) {
        Row(*rows, slot, *shown[slot]);
    }
    ScrollBar(*rows);
    Label(
        Widget("WatchMessage", *rows, kTop, Vec2(0.0f, layout.watchMessageY), Vec2(860.0f, 60.0f)),
        view->watchMessage, 36.0f, kMuted, false);
    Label(Widget("NameMessage", *rows, kTop, Vec2(0.0f, layout.nameMessageY), Vec2(860.0f, 70.0f)),
          view->nameMessage, 36.0f, kMuted, false);
}

// An empty function means the row cannot be watched, and Row then draws no icon. Otherwise the
// board is fixed now, so the tap plays from the board the row was built for, and the captured view
// stays alive with the callback.
std::function<void()> BoardOverlay::WatchGlobal(const std::string& playerId) const {
    if (!view->watchGlobal) {
        return nullptr;
    }
    const auto board = showToday ? ServerApi::Board::Today : ServerApi::Board::AllTime;
    return [shown = view, board, playerId] { shown->watchGlobal(board, playerId); };
}

void BoardOverlay::Status(SceneObject& parent, const std::string& text) {
    const float y = layout.tabY - layout.step * 0.5f - 35.0f;
    Label(Widget("Status", parent, kTop, Vec2(0.0f, y), Vec2(860.0f, 60.0f)), text, 40.0f, kMuted,
          false);
}

void BoardOverlay::Empty(SceneObject& parent) {
    const float y = layout.listTop - layout.step * 0.5f;
    Label(Widget("Empty", parent, kTop, Vec2(0.0f, y), Vec2(800.0f, 80.0f)), "No scores yet", 48.0f,
          kMuted, false);
}

// Also writes the status line and, when the player's entry is not among the listed rows, sets
// mineBelow; a listed player is thus not shown twice.
std::vector<BoardOverlay::Entry> BoardOverlay::GlobalEntries() {
    const GlobalBoard& board = showToday ? view->today : view->allTime;
    const auto& mine = showToday ? view->mineToday : view->mineAllTime;
    Status(*rows, showToday ? "World board of " + board.day + " (UTC)" : "World board, all time");
    std::vector<Entry> list;
    bool mineListed = false;
    for (const BoardRow& row : board.rows) {
        const bool isMine = row.id == view->playerId;
        mineListed |= isMine;
        list.push_back({row.rank, Shown(row.name), row.score, isMine, WatchGlobal(row.id)});
    }
    if (mine && !mineListed) {
        mineBelow = Entry{mine->rank, Shown(mine->name), mine->score, true, WatchGlobal(mine->id)};
    }
    return list;
}

std::vector<BoardOverlay::Entry> BoardOverlay::DeviceEntries() {
    Status(*rows, "This device's board: the server is out of reach");
    std::vector<Entry> list;
    for (size_t i = 0; i < view->device.size(); ++i) {
        const auto& entry = view->device[i];
        // The store keeps the replay of this device's best only: the top row of its player.
        const bool mine = entry.player == view->devicePlayer;
        const bool best = mine && view->deviceReplay && i == 0;
        list.push_back(
            {int64_t(i + 1), entry.player, entry.score, mine, best ? view->watchDevice : nullptr});
    }
    return list;
}

// Picks the rows to draw, keeping one slot for the player's own. With 5 visible, 12 entries and
// the player 9th: from first = 0 it gives 1 to 4, then 9; from first = 6 it gives 7 to 10 and
// fills the spare slot with 11. The pointers lead into entries and mineBelow, so they hold only
// until the next Build.
std::vector<const BoardOverlay::Entry*> BoardOverlay::InSight() const {
    const Entry* mine = mineBelow ? &*mineBelow : nullptr;
    for (const Entry& entry : entries) {
        mine = mine ? mine : (entry.mine ? &entry : nullptr);
    }
    const size_t room = layout.visible - (mine ? 1 : 0);
    std::vector<const Entry*> shown;
    for (size_t i = first; i < entries.size() && shown.size() < room; ++i) {
        shown.push_back(&entries[i]);
    }
    if (mine) {
        const bool inSight = std::find(shown.begin(), shown.end(), mine) != shown.end();
        if (!inSight) {
            // Goes to the bottom slot even when the list has been scrolled past it.
            shown.push_back(mine);
        } else if (first + room < entries.size()) {
            shown.push_back(&entries[first + room]);
        }
    }
    return shown;
}

// The furthest scroll position, counted with the same room as InSight: 12 entries and room for 4
// give 8. Zero means that nothing scrolls.
size_t BoardOverlay::LastFirst() const {
    const bool mine = mineBelow || std::any_of(entries.begin(), entries.end(),
                                               [](const Entry& e) { return e.mine; });
    const size_t room = layout.visible - (mine ? 1 : 0);
    return entries.size() > room ? entries.size() - room : 0;
}

void BoardOverlay::Row(SceneObject& parent, size_t slot, const Entry& entry) {
    const float y = layout.listTop - layout.step * (float(slot) + 0.5f);
    // The rows' type grows a little with them: a finger-high row of small type reads as empty.
    const float type = 44.0f + (layout.step - 95.0f) * 0.1f;
    SceneObject& row =
        Widget("Row", parent, kTop, Vec2(0.0f, y), Vec2(kRowWidth, layout.step - 11.0f));
    // Striped by rank and not by slot, so an entry keeps its colour while the list scrolls.
    Paint(row, entry.mine ? kSky : (entry.rank % 2 ? kPaper : kWhite), 42.0f);
    const Color ink = entry.rank == 1 ? Color(0.62f, 0.42f, 0.05f, 1.0f) : kSlate;
    Label(Widget("Rank", row, Vec2(0.0f, 0.5f), Vec2(80.0f, 0.0f), Vec2(130.0f, 70.0f)),
          std::to_string(entry.rank), type, ink);
    Label(Widget("Name", row, Vec2(0.0f, 0.5f), Vec2(420.0f, 0.0f), Vec2(480.0f, 70.0f)),
          entry.name, type, kSlate, entry.mine, TextAlign::Left);
    // Moved 40 units inward to make room for the watch icon.
    const float scoreX = entry.watch ? -170.0f : -130.0f;
    Label(Widget("Score", row, Vec2(1.0f, 0.5f), Vec2(scoreX, 0.0f), Vec2(200.0f, 70.0f)),
          std::to_string(entry.score), type, ink, true, TextAlign::Right);
    if (entry.watch) {
        Paint(Widget("Watch", row, Vec2(1.0f, 0.5f), Vec2(-45.0f, 0.0f), Vec2(52.0f)), kSlate, 0.0f,
              "icon_resume");
        row.Add<UiButton>();
        // Holds a pointer to the row, which the next Build destroys; Build empties this list for
        // that reason.
        watchable.push_back({&row, entry.watch});
    }
}

// Where the rows in sight lie among all of them, when some are out of sight.
void BoardOverlay::ScrollBar(SceneObject& parent) {
    const size_t last = LastFirst();
    if (last == 0) {
        return;
    }
    const float track = layout.step * float(layout.visible);
    // With 14 of 42 rows visible at a step of 95, the track is 1330 and the thumb a third of it,
    // about 443. The floor of 40 keeps it visible on a long list.
    const float thumb = std::max(40.0f, track * float(layout.visible) /
                                            float(entries.size() + (mineBelow ? 1 : 0)));
    const float x = kCardWidth * 0.5f - 30.0f;
    Paint(Widget("ScrollTrack", parent, kTop, Vec2(x, layout.listTop - track * 0.5f),
                 Vec2(10.0f, track)),
          kTrack, 5.0f);
    // The thumb travels only the track's remaining length, so it touches the bottom exactly when
    // first reaches last.
    const float y = layout.listTop - thumb * 0.5f - (track - thumb) * float(first) / float(last);
    Paint(Widget("ScrollThumb", parent, kTop, Vec2(x, y), Vec2(10.0f, thumb)), kMuted, 5.0f);
}

// A tap is a press and a release on the same control. The press is noted here, so this must run
// for each control on the frame it goes down, after Frame has cleared the former one.
bool BoardOverlay::Clicked(const OverlayInput& input, SceneObject& control) {
    if (input.pointerPressed && Hit(control, input.pointerPosition, input.screenSize)) {
        pressed = &control;
    }
    return input.pointerReleased && pressed == &control &&
           Hit(control, input.pointerPosition, input.screenSize);
}

// Follows a drag that began on the rows and returns true only when the first row changes, which
// tells Frame to rebuild and to drop a tap found on the same frame.
bool BoardOverlay::Scroll(const OverlayInput& input) {
    const float unit = root->ScaleFactor(input.screenSize);
    if (input.pointerPressed) {
        const float top = card->Get<RectTransform>()->Layout(input.screenSize).max.y;
        // Canvas units below the top of the list. With 0.5 pixels to a unit, a pointer 200 pixels
        // under the card's top is 400 units down; a listTop of -207.5 leaves 192.5.
        const float below = (top - input.pointerPosition.y) / unit + layout.listTop;
        const bool onRows = Hit(*card, input.pointerPosition, input.screenSize) && below >= 0.0f &&
                            below <= layout.step * float(layout.visible);
        dragFrom = onRows ? std::optional<float>(input.pointerPosition.y) : std::nullopt;
        dragFirst = first;
    }
    if (!dragFrom) {
        return false;
    }
    // Window pixels run up: a drag up brings the lower rows.
    const long steps = std::lround((input.pointerPosition.y - *dragFrom) / (layout.step * unit));
    // Clamped while still signed: a drag past the top would otherwise wrap to a huge index.
    const auto next = size_t(std::clamp(long(dragFirst) + steps, 0L, long(LastFirst())));
    // Also ends a drag whose release was not seen, once the pointer is no longer held.
    if (input.pointerReleased || !input.pointerHeld) {
        dragFrom.reset();
    }
    if (next == first) {
        return false;
    }
    first = next;
    // A drag is no tap on the row it began on.
    pressed = nullptr;
    return true;
}

// Returns false when the overlay is to close. The rest of the frame still runs then, rebuild
// included.
bool BoardOverlay::Frame(const OverlayInput& input, float) {
    if (input.screenSize != placedFor) {
        Place(input.screenSize);
        builtVersion = -1;
    }
    if (input.pointerPressed) {
        pressed = nullptr;
        // Closing from outside takes both ends of the tap off the card, so a drag that slips over
        // its edge does not close it.
        pressedOutside = !Hit(*card, input.pointerPosition, input.screenSize);
    }
    const bool outside = input.pointerReleased && pressedOutside &&
                         !Hit(*card, input.pointerPosition, input.screenSize);
    const bool close = Clicked(input, *closeControl) || outside;
    if (Clicked(input, *todayTab) || Clicked(input, *allTimeTab)) {
        // A click leaves pressed on the tab that took it, which tells the two apart.
        showToday = pressed == todayTab;
        first = 0;
        builtVersion = -1;
    }
    std::function<void()> watch;
    for (const Watchable& row : watchable) {
        if (Clicked(input, *row.row)) {
            watch = row.watch;
        }
    }
    if (Scroll(input)) {
        watch = nullptr;
        builtVersion = -1;
    }
    if (input.pointerReleased) {
        pressed = nullptr;
    }
    // After the rows' loop: what it starts may rebuild them.
    if (watch) {
        watch();
    }
    // Checked last, so a resize, a tab change, a scroll and new data within one frame cost a
    // single rebuild.
    if (builtVersion != view->version) {
        Build();
    }
    return !(close || input.backPressed);
}
