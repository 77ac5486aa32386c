#pragma once
// How much of the window's resolution the 3D scene is drawn at. It starts at the largest step
// that keeps the scene within a pixel budget, steps down while whole frames take too long for
// the frame-rate target and back up once they are well inside it. The UI is always drawn at
// the window's own resolution.
#include <cstdint>

class DrawScale {
public:
    // Not adaptive: always the full resolution.
    explicit DrawScale(bool adaptive = true) : adaptive(adaptive) {}

    // Before each frame: a new window size starts again from the budget.
    void Fit(int width, int height);
    // The whole frame (update, drawing and swap) that was just shown, against the frame budget.
    void FrameShown(double frameMicros, double budgetMicros);
    float Scale() const { return steps[step]; }

    static constexpr float steps[] = {1.0f, 0.85f, 0.7f, 0.6f, 0.5f};
    // Scene pixels a frame may start with (about 1280 x 860).
    static constexpr double pixelBudget = 1.1e6;
    // Frames averaged before a change.
    static constexpr int window = 30;
    // Lowered when the mean is over this share of the budget, raised when under the other
    // (the next step up costs up to half as much again).
    static constexpr double slowShare = 0.8;
    static constexpr double fastShare = 0.4;

private:
    bool adaptive;
    int step = 0;
    int width = 0;
    int height = 0;
    int frames = 0;
    double sum = 0.0;
};
