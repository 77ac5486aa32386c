#include "platform/CoreLocal.h"
#include "engine/EngineCore.h"

#include <gtest/gtest.h>

// A reset starts the value again; a core that goes on from an earlier one, after a core in
// between that changed it too, finds the earlier core's value.
TEST(CoreLocalTest, ANewCoreStartsAgainAndAContinuingCoreGoesOn) {
    EngineCore::Reset();
    CoreLocal<int> counter{2};
    *counter = 5;
    const int64_t game = CoreGeneration();

    EngineCore::Reset();
    EXPECT_EQ(*counter, 2);
    *counter = 9;

    EngineCore::Reset();
    ContinueCore(game);
    EXPECT_EQ(*counter, 5);
    *counter = 6;

    EngineCore::Reset();
    EXPECT_EQ(*counter, 2);
    EngineCore::Reset();
}
