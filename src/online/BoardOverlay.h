#pragma once
#include "local_services/Overlay.h"
#include "online/BoardView.h"
#include "platform/Engine.h"
#include "platform/Ui.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The online leaderboard screen: today's and the all-time world board (rank, name and score,
// the player's row marked and kept in sight while the rows scroll), the display name field, and
// plainly this device's board when the server is out of reach. Rows with a replay carry a play
// mark; a tap on one plays it. Every row and tab is a finger's height on the smallest phone the
// window may be on, so the rows shown are as many as fit and a drag scrolls them.
class BoardOverlay : public Overlay {
public:
    BoardOverlay(std::shared_ptr<const BoardView> view, int sortOrder);

    bool Frame(const OverlayInput& input, float unscaledStep) override;
    bool EndAd(bool) override { return false; }

private:
    struct Entry {
        int64_t rank = 0;
        std::string name;
        int64_t score = 0;
        bool mine = false;
        // Plays the row's replay; none for a row without one.
        std::function<void()> watch;
    };
    // Where the parts sit for a window, in canvas units from the card's top.
    struct Layout {
        float step = 0.0f;
        float cardHeight = 0.0f;
        float tabY = 0.0f;
        float listTop = 0.0f;
        size_t visible = 1;
        float watchMessageY = 0.0f;
        float fieldY = 0.0f;
        float nameMessageY = 0.0f;
    };
    static Layout Measure(Vec2 screen);
    void Place(Vec2 screen);
    void Build();
    void Status(SceneObject& rows, const std::string& text);
    void Empty(SceneObject& rows);
    std::vector<Entry> GlobalEntries();
    std::vector<Entry> DeviceEntries();
    // The entries in sight from `first`, the player's own kept last when it lies beyond them.
    std::vector<const Entry*> InSight() const;
    void Row(SceneObject& rows, size_t slot, const Entry& entry);
    void ScrollBar(SceneObject& rows);
    std::function<void()> WatchGlobal(const std::string& playerId) const;
    // A press and a release on `control`.
    bool Clicked(const OverlayInput& input, SceneObject& control);
    // A drag over the rows moves them a row a step; true when it moved them.
    bool Scroll(const OverlayInput& input);
    size_t LastFirst() const;

    std::shared_ptr<const BoardView> view;
    Layout layout;
    Vec2 placedFor{0.0f};
    SceneObject* card = nullptr;
    SceneObject* title = nullptr;
    SceneObject* rows = nullptr;
    SceneObject* closeControl = nullptr;
    SceneObject* todayTab = nullptr;
    SceneObject* allTimeTab = nullptr;
    SceneObject* field = nullptr;
    SceneObject* pressed = nullptr;
    struct Watchable {
        SceneObject* row = nullptr;
        std::function<void()> watch;
    };
    std::vector<Watchable> watchable;
    std::vector<Entry> entries;
    std::optional<Entry> mineBelow;
    size_t first = 0;
    // The pointer's height and the first row when a press fell on the rows.
    std::optional<float> dragFrom;
    size_t dragFirst = 0;
    bool pressedOutside = false;
    bool showToday = false;
    int builtVersion = -1;
};
