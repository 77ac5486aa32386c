#pragma once
// Drawing-buffer pixels per page pixel for the browser's canvas. The browser's own work on a
// large canvas (compositing, and the whole of the drawing where its GL is software) never shows
// in our frame times, so the buffer is kept within a pixel budget and measured by the interval
// between frames and by the page thread's time on each, the browser's included: never above
// the device's pixel ratio, never below one page pixel a pixel (or the device's ratio, where
// that is lower), and a step down while frames come too late or hold the thread too long,
// larger the further over they are.

class BufferRatio {
public:
    // Before each frame: a new page size or device ratio starts again from the budget.
    void Fit(double cssWidth, double cssHeight, double deviceRatio);
    // The time since the previous frame began and how long the page's thread was busy with
    // that frame (our work and the browser's showing it), in milliseconds.
    void FrameInterval(double ms, double busyMs);
    double Ratio() const { return ratio; }

    // Buffer pixels a page starts with (about 1000 x 1000).
    static constexpr double pixelBudget = 1.0e6;
    // Intervals averaged before a change.
    static constexpr int window = 30;
    // A mean interval above this (under 50 frames a second) steps down.
    static constexpr double slowMs = 20.0;
    // A mean frame holding the thread longer than this (60% of a frame at 60 a second) steps
    // down too: the frames come in time, with little to spare for anything else.
    static constexpr double busyLimitMs = 10.0;
    // Longer gaps are a hidden page or a hitch, not the drawing's cost.
    static constexpr double gapMs = 250.0;
    // The step down, for frames a little late or busy; for further ones the square root of how
    // far over (pixels in proportion), down to `largestStep`.
    static constexpr double step = 0.8;
    static constexpr double largestStep = 0.5;

private:
    double width = 0.0;
    double height = 0.0;
    double device = 0.0;
    double floor = 1.0;
    double ratio = 1.0;
    int frames = 0;
    double sum = 0.0;
    double busySum = 0.0;
};
