#pragma once
#include "engine/EngineCore.h"
#include "local_services/Overlay.h"

#include <memory>
#include <vector>

// The services' overlays over the game, the latest on top. While any shows, the frame's
// pointer and back key go to the top one and not to the game, and game time stands still (a
// time scale the game sets meanwhile is kept for when the last one closes).
class OverlayHost {
public:
    static constexpr int kSortOrder = 1000;

    void Push(std::unique_ptr<Overlay> overlay);
    // Phase 2, after the frame's input is in: the top overlay takes it.
    void Frame(InputState& input, float unscaledStep);
    // The top ad ends (script actions); false when no ad shows.
    bool EndAd(bool watched);
    bool Showing() const;
    // Every overlay ends now, as if closed (before a reset of the core takes their widgets).
    void CloseAll();
    // The draw order of the next overlay.
    int NextSortOrder() const { return kSortOrder + int(overlays.size()); }

private:
    void Pop(size_t index);
    // Overlays whose widgets a reset of the core took end without a word: there is nothing left
    // to close, and the time scale they held was the old core's.
    void DropGone();

    std::vector<std::unique_ptr<Overlay>> overlays;
    float heldScale = 1.0f;
};
