// The game in a window on a session bus whose notification service takes every call and never
// answers: the frames go on while the call waits.
#include "store/ServiceStore.h"
#include "support/GameProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace {
class SilentNotificationServiceTest : public GameProcessTest {};
} // namespace

TEST_F(SilentNotificationServiceTest, AReminderDueAtTheStartDoesNotHoldUpTheFrames) {
    if (!std::getenv("DISPLAY")) {
        GTEST_SKIP() << "needs a display (the test command runs it under Xvfb)";
    }
    if (RunProgram("command", "-v dbus-run-session").code != 0) {
        GTEST_SKIP() << "needs dbus-run-session (scripts/install-deps.sh installs it)";
    }
    ServiceStore(dir).AddNotification({0, "Hueroll", "Hueroll", "come back", 0});
    const auto start = std::chrono::steady_clock::now();
    const Outcome run =
        RunProgram("dbus-run-session -- " HUEROLL_SILENT_NOTIFICATIONS,
                   std::string(HUEROLL_BINARY) + " --frames 240 --stats " + DataDir());
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
    ASSERT_EQ(run.code, 0) << run.out;
    EXPECT_EQ(Stats(run.out)["frames"], "240");
    EXPECT_NE(run.out.find("notify calls: 1"), std::string::npos) << run.out;
    // The first start's own reminder; the due one was handed over and is gone.
    EXPECT_EQ(Stats(run.out)["notifications"], "1");
    // A call waits 25 s for its answer by default; the whole run takes a few seconds.
    EXPECT_LT(seconds.count(), 15.0) << run.out;
}
