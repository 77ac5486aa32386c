#pragma once
// How the 3D scene is drawn: at which share of the window's resolution, and whether it is
// smoothed. Smoothing needs the scene in an offscreen picture and a pass over every window
// pixel; unsmoothed at full resolution the scene goes straight onto the window, the cheapest
// way where fill rate is short; below full resolution it is drawn offscreen and scaled up.
// It starts unsmoothed at the largest resolution within a pixel budget, and moves by the
// whole frames it measures (update, drawing and swap): a level down while they take more
// than a third of the frame budget, so that a spike of two or three times still fits, and a
// level up while they are well inside it. Each level's measured cost is remembered for a
// while, so that a step down that did not make frames cheaper is taken back and not tried
// again at once, and a level up that was slow is not tried again at once either. The UI is always
// drawn at the window's own resolution.
#include <cstdint>
#include <iterator>

class DrawScale {
public:
    struct Level {
        float scale;
        bool smooth;
    };
    // Best picture first.
    static constexpr Level levels[] = {
        {1.0f, true}, {1.0f, false}, {0.7f, false}, {0.6f, false}, {0.5f, false}};
    static constexpr int levelCount = int(std::size(levels));

    // Not adaptive: always the best picture (tests and screenshots want fixed pixels).
    explicit DrawScale(bool adaptive = true) : adaptive(adaptive) {}

    // Before each frame: a new window size starts again from the budget.
    void Fit(int width, int height);
    // The whole frame (update, drawing and swap) that was just shown, against the frame budget.
    void FrameShown(double frameMicros, double budgetMicros);
    // Holds `index` from now on, measuring nothing (tests draw every way in turn).
    void Pin(int index) {
        adaptive = false;
        level = index;
    }
    float Scale() const { return levels[level].scale; }
    bool Smooth() const { return levels[level].smooth; }
    int LevelIndex() const { return level; }

    // Scene pixels a frame may start with (a 1080 x 1920 window, a little more): up to here the
    // scene straight on the window costs less than a smaller picture and the pass that scales it
    // up over every window pixel.
    static constexpr double pixelBudget = 2.1e6;
    // The fewest pixels a scaled-down scene keeps (about 540 x 830): below that its edges show
    // steps, so a small window is drawn at full resolution however slow.
    static constexpr double minPixels = 0.45e6;
    // Frames averaged before a change.
    static constexpr int window = 30;
    // Shares of the frame budget a level's mean frame is measured against.
    static constexpr double slowShare = 1.0 / 3.0;
    static constexpr double fastShare = 1.0 / 8.0;
    // Windows a level's measured cost is trusted for (about a minute at 60 frames a second).
    static constexpr int64_t memory = 120;

private:
    struct Cost {
        double mean = 0.0;
        // The window it was measured in; -1 when never.
        int64_t window = -1;
    };
    // The cost measured at `index` within the memory, or null.
    const Cost* Known(int index) const;

    bool adaptive;
    int level = 0;
    // The cheapest level this window size may use.
    int lowest = levelCount - 1;
    int width = 0;
    int height = 0;
    int frames = 0;
    double sum = 0.0;
    int64_t windows = 0;
    // The last window ended with a step down.
    bool steppedDown = false;
    Cost costs[levelCount];
};
