/*
 * Spawns each of the three progress bars alone in a fresh engine core and checks that its mask
 * fills to a stored preference divided by the bar's maximum. Values are written to in-memory
 * preferences and frames are run by hand, because a bar shows a change one frame after reading it.
 */
#include "screens/ProgressBar.h"
#include "engine/EngineCore.h"
#include "engine/MemoryPrefs.h"
#include "platform/Prefs.h"
#include "platform/Ui.h"
#include "screens/ProgressBar2.h"
#include "screens/ProgressBar3.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {
constexpr float kStep = 1.0f / 60.0f;

// Works for any bar derived from ProgressBar, so one table can hold all three. The mask starts
// empty, which makes the first frame's stale value recognisable.
template <class Bar> ProgressBar& SpawnBar(int32_t maximum) {
    Template t([maximum](Transform* parent) -> SceneObject& {
        SceneObject& o = Objects::Create("Bar", parent);
        o.Add<RectTransform>();
        auto& bar = o.Add<Bar>();
        bar.maximum = maximum;
        bar.mask = &o.Add<Image>();
        bar.mask->SetFillAmount(0.0f);
        return o;
    });
    return *Objects::Spawn(t).Get<Bar>();
}

class ProgressBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineCore::Reset();
        SetPrefs(&prefs);
    }
    // Clears the core while the preferences it may still read are alive, as members are destroyed
    // only after TearDown.
    void TearDown() override { EngineCore::Reset(); }
    MemoryPrefs prefs;
};
} // namespace

TEST_F(ProgressBarTest, EachBarShowsItsKeyOverItsMaximumOneFrameLate) {
    struct Case {
        const char* name;
        std::function<ProgressBar&(int32_t)> spawn;
        const char* key;
        const char* otherKey;
    };
    const Case cases[] = {
        {"ProgressBar", SpawnBar<ProgressBar>, "best", "played"},
        {"ProgressBar2", SpawnBar<ProgressBar2>, "played", "best"},
        {"ProgressBar3", SpawnBar<ProgressBar3>, "best", "played"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineCore::Reset();
        prefs = MemoryPrefs();
        SetPrefs(&prefs);
        ProgressBar& bar = c.spawn(10);
        prefs.SetInt(c.key, 5);
        // The other key is set to the maximum, so a bar reading the wrong one would show 1.0
        // instead of 5 / 10 = 0.5.
        prefs.SetInt(c.otherKey, 10);
        EngineCore::Get().RunFrame(kStep);
        // The first frame still shows the value from before the bar was shown.
        EXPECT_FLOAT_EQ(bar.mask->FillAmount(), 0.0f);
        EngineCore::Get().RunFrame(kStep);
        EXPECT_FLOAT_EQ(bar.mask->FillAmount(), 0.5f);
        prefs.SetInt(c.key, 20);
        EngineCore::Get().RunFrame(kStep);
        // The second frame is needed to get past the one-frame delay.
        EngineCore::Get().RunFrame(kStep);
        // 20 over 10 would be 2, but the fill stops at 1 while current keeps the full 20.
        EXPECT_FLOAT_EQ(bar.mask->FillAmount(), 1.0f);
        EXPECT_EQ(bar.current, 20);
    }
}
