#pragma once
#include "platform/Engine.h"
#include "world/ColorData.h"

#include <vector>

// A palette of three-face colour sets walked in array order from a random start. The glass takes
// its colours from its own two sets; nothing in the run reads the palette.
class ColorControl : public Behaviour {
public:
    const char* ClassName() const override { return "ColorControl"; }
    void OnFirstFrame() override;

    ColorData GetColorData(int index) const;
    // The entry at the cursor; the cursor then moves on, wrapping at the end.
    ColorData GetRandColorData();
    // The entry the next GetRandColorData returns.
    ColorData GetNextColorData() const;

    std::vector<ColorData> data;

private:
    int count = 0;
};
