#pragma once
#include "local_services/Overlay.h"
#include "online/BoardView.h"
#include "platform/Engine.h"
#include "platform/Ui.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The online leaderboard screen: today's and the all-time world board (rank, name and score,
// the player's row marked, and the player's own row below the top rows when it lies lower),
// the display name field, and plainly this device's board when the server is out of reach.
// Rows with a replay carry a play mark; a tap on one plays it.
class BoardOverlay : public Overlay {
public:
    static constexpr size_t kRows = 10;

    BoardOverlay(std::shared_ptr<const BoardView> view, int sortOrder);

    bool Frame(const OverlayInput& input, float unscaledStep) override;
    bool EndAd(bool) override { return false; }

private:
    void Build();
    void Status(SceneObject& rows, const std::string& text);
    void Empty(SceneObject& rows);
    void GlobalRows(SceneObject& rows);
    void DeviceRows(SceneObject& rows);
    // `watch`: plays the row's replay; none for a row without one.
    void Row(SceneObject& rows, size_t slot, int64_t rank, const std::string& name, int64_t score,
             bool mine, std::function<void()> watch);
    std::function<void()> WatchGlobal(const std::string& playerId) const;
    // A press and a release on `control`.
    bool Clicked(const OverlayInput& input, SceneObject& control);

    std::shared_ptr<const BoardView> view;
    SceneObject* card = nullptr;
    SceneObject* rows = nullptr;
    SceneObject* closeControl = nullptr;
    SceneObject* todayTab = nullptr;
    SceneObject* allTimeTab = nullptr;
    SceneObject* pressed = nullptr;
    struct Watchable {
        SceneObject* row = nullptr;
        std::function<void()> watch;
    };
    std::vector<Watchable> watchable;
    bool showToday = false;
    int builtVersion = -1;
};
