#pragma once
// Turns measured frame times into whole simulation steps of one fixed length, so that a run
// played in a window or a page repeats exactly from its replay. A frame within a small
// tolerance of a whole number of steps counts as exactly that many (the display's own pace,
// measured with jitter); other time is carried to the next frame.
class FixedStepClock {
public:
    // The step of the window and the page: the headless default, so all three agree.
    static constexpr float kStep = 1.0f / 60.0f;
    // At most this many steps for one frame (1/3 s, as the engine clamps a step); a longer
    // stall is dropped, not caught up.
    static constexpr int kMaxSteps = 20;

    explicit FixedStepClock(float step = kStep) : step(step) {}

    // Steps to run for a frame that took `seconds`.
    int Steps(double seconds);
    float Step() const { return step; }

private:
    float step;
    double owed = 0.0;
};
