/*
 * Checks that a palette begins at a random entry and then walks its entries in order, wrapping at
 * the end. Every seed gets a reset engine and a newly spawned palette of four. GetNextColorData
 * only looks at the current entry; GetRandColorData returns that same entry and moves on.
 */
#include "world/ColorControl.h"
#include "engine/EngineCore.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

namespace {
ColorData Entry(float v) {
    return {Color(v), Color(v, 0.0f, 0.0f, 1.0f), Color(0.0f, v, 0.0f, 1.0f)};
}

ColorControl& MakePalette(int entries) {
    const Template palette([entries](Transform* parent) -> SceneObject& {
        SceneObject& o = Objects::Create("palette", parent);
        auto& p = o.Add<ColorControl>();
        for (int i = 0; i < entries; ++i) {
            // Entries get 0.1, 0.2, 0.3 and so on, so each Top is different and IndexOf can tell
            // them apart.
            p.data.push_back(Entry(0.1f * float(i + 1)));
        }
        return o;
    });
    return *Objects::Spawn(palette).Get<ColorControl>();
}

int IndexOf(const ColorControl& palette, const ColorData& d) {
    for (size_t i = 0; i < palette.data.size(); ++i) {
        if (palette.data[i].Top == d.Top) {
            return int(i);
        }
    }
    return -1;
}
} // namespace

TEST(ColorControlTest, WalksThePaletteInOrderFromARandomStart) {
    bool sawStart[4] = {false, false, false, false};
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        EngineCore::Reset();
        Random::Seed(seed);
        ColorControl& palette = MakePalette(4);
        EngineCore::Get().RunFrame(1.0f / 60.0f);
        const int start = IndexOf(palette, palette.GetNextColorData());
        // IndexOf gives -1 for an unknown colour, which must not reach sawStart as an index.
        ASSERT_GE(start, 0);
        sawStart[start] = true;
        // From start 3 the expected entries are 3, 0, 1, 2, 3, 0, 1, 2, 3; nine steps wrap twice
        // from any start.
        for (int i = 0; i < 9; ++i) {
            const int expected = (start + i) % 4;
            EXPECT_EQ(expected, IndexOf(palette, palette.GetNextColorData()));
            EXPECT_EQ(expected, IndexOf(palette, palette.GetRandColorData()));
        }
        EXPECT_EQ(2, IndexOf(palette, palette.GetColorData(2)));
    }
    // Every start occurs, the last entry included.
    for (bool seen : sawStart) {
        EXPECT_TRUE(seen);
    }
    EngineCore::Reset();
}
