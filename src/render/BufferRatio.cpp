/*
 * Starts each page size at the ratio that fits the pixel budget, then only lowers it from measured
 * frames until the size or device ratio changes.
 */
#include "render/BufferRatio.h"

#include <algorithm>
#include <cmath>

void BufferRatio::Fit(double cssWidth, double cssHeight, double deviceRatio) {
    if (cssWidth == width && cssHeight == height && deviceRatio == device) {
        return;
    }
    width = cssWidth;
    height = cssHeight;
    device = deviceRatio;
    frames = 0;
    sum = 0.0;
    busySum = 0.0;
    floor = std::min(1.0, device);
    const double area = std::max(1.0, width * height);
    // A 500 x 800 page on a device ratio of 2 starts at sqrt(2.5), about 1.58.
    ratio = std::clamp(std::sqrt(pixelBudget / area), floor, std::max(floor, device));
}

void BufferRatio::FrameInterval(double ms, double busyMs) {
    if (ms <= 0.0 || ms > gapMs) {
        return;
    }
    sum += ms;
    busySum += busyMs;
    if (++frames < window) {
        return;
    }
    const double over = std::max(sum / slowMs, busySum / busyLimitMs) / frames;
    frames = 0;
    sum = 0.0;
    busySum = 0.0;
    if (over > 1.0) {
        // Far over, a larger step: the drawing's cost goes with the buffer's pixels.
        const double factor = std::clamp(std::sqrt(1.0 / over), largestStep, step);
        ratio = std::max(floor, ratio * factor);
    }
}
