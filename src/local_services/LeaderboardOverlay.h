#pragma once
#include "local_services/Overlay.h"
#include "platform/Engine.h"
#include "platform/Ui.h"
#include "store/ServiceStore.h"

#include <functional>
#include <string>
#include <vector>

// The games service's leaderboard screen: rank, name and score of the best entries, the local
// player's row marked. Closed by its close control, a tap off its card or the back key; no ad, so
// it never ends by itself. With `watchBest`, the player's top row carries a play mark and a tap
// on it plays the device's best.
class LeaderboardOverlay : public Overlay {
public:
    static constexpr size_t kRows = 10;

    LeaderboardOverlay(const std::vector<ServiceStore::Score>& scores, const std::string& player,
                       int sortOrder, std::function<void()> watchBest = nullptr);

    bool Frame(const OverlayInput& input, float unscaledStep) override;
    bool EndAd(bool) override { return false; }

private:
    void Row(SceneObject& card, size_t rank, const ServiceStore::Score& entry, bool mine);

    SceneObject* card = nullptr;
    SceneObject* closeControl = nullptr;
    bool closePressed = false;
    std::function<void()> watchBest;
    SceneObject* bestRow = nullptr;
    bool bestPressed = false;
};
