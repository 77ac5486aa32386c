/*
 * Draws the palette cursor's start once, on the first frame; the cursor then grows unbounded and
 * is wrapped only when read, so `data` must be non-empty.
 */
#include "world/ColorControl.h"

#include "platform/Random.h"

void ColorControl::OnFirstFrame() {
    count = Random::Range(0, int(data.size()));
}

ColorData ColorControl::GetColorData(int index) const {
    return data[size_t(index)];
}

ColorData ColorControl::GetRandColorData() {
    const ColorData entry = GetNextColorData();
    ++count;
    return entry;
}

ColorData ColorControl::GetNextColorData() const {
    return data[size_t(count) % data.size()];
}
