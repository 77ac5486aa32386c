#pragma once
// Road geometry shared by the road builder, the glass pool and the arrows. World units.
struct GameDefine {
    // Vertical scale of every road piece.
    static constexpr float roadTall = 4.0f;
    // Width across the road of every road piece.
    static constexpr float roadWidth = 1.5f;
    // Gap after each corner that the arrow's own road piece fills.
    static constexpr float roadDistance = 3.0f;
    // Distance from a corner to the glass pane on each road leaving it.
    static constexpr float blockDistance = 4.0f;

    // A fresh length in [9.5, 18.0] (both ends included) on every call.
    static float roadRandSize();
};
