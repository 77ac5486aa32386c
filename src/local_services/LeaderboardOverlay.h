#pragma once
#include "local_services/Overlay.h"
#include "platform/Engine.h"
#include "platform/Ui.h"
#include "store/ServiceStore.h"

#include <string>
#include <vector>

// The games service's leaderboard screen: rank, name and score of the best entries, the local
// player's row marked. Closed by its close control, a tap off its card or the back key; no ad, so
// it never ends by itself.
class LeaderboardOverlay : public Overlay {
public:
    static constexpr size_t kRows = 10;

    LeaderboardOverlay(const std::vector<ServiceStore::Score>& scores, const std::string& player,
                       int sortOrder);

    bool Frame(const OverlayInput& input, float unscaledStep) override;
    bool EndAd(bool) override { return false; }

private:
    void Row(SceneObject& card, size_t rank, const ServiceStore::Score& entry, bool mine);

    SceneObject* card = nullptr;
    SceneObject* closeControl = nullptr;
    bool closePressed = false;
};
