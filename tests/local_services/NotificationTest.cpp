#include "ServicesFixture.h"

#include "local_services/LocalNotifications.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "store/ServiceStore.h"

#include <algorithm>
#include <chrono>
#include <string>

namespace {
using namespace std::chrono_literals;

class NotificationTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        Clock::SetSource([this] { return now; });
    }
    void TearDown() override {
        ServicesFixture::TearDown();
        Clock::SetSource({});
    }
    int Logged(const std::string& line) const {
        return int(std::count(game->LogLines().begin(), game->LogLines().end(), line));
    }
    static int64_t Seconds(Clock::TimePoint t) {
        return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
    }

    Clock::TimePoint now = Clock::TimePoint(1800000000s);
};
} // namespace

TEST_F(NotificationTest, FirstStartSchedulesOneReminderThreeDaysAheadAndLaterStartsNone) {
    Start();
    EXPECT_EQ(game->Prefs().GetInt("sent1"), 1);
    EXPECT_EQ(Logged("Notification"), 1);
    EXPECT_EQ(services->NotificationsScheduled(), 1);
    {
        const ServiceStore store(dataDir);
        EXPECT_EQ(store.Channels(), 1);
        EXPECT_TRUE(store.Due(Seconds(now + 72h) - 1).empty());
        const auto due = store.Due(Seconds(now + 72h));
        ASSERT_EQ(due.size(), 1u);
        EXPECT_EQ(due[0].channel, "Hueroll");
        EXPECT_EQ(due[0].title, "Hueroll");
        EXPECT_EQ(due[0].text, "Have you unlocked all Skins yet?");
    }

    // A later start on this device: "sent1" is set, the service is not called.
    now += 1h;
    Start(true, {{"sent1", 1}});
    game->Step(5);
    EXPECT_EQ(Logged("Notification"), 0);
    EXPECT_EQ(services->NotificationsScheduled(), 1);

    // Cleared data: a fresh folder and store schedule again.
    dataDir += "_fresh";
    Start();
    EXPECT_EQ(Logged("Notification"), 1);
    EXPECT_EQ(services->NotificationsScheduled(), 1);
    game.reset();
    services.reset();
    std::filesystem::remove_all(dataDir);
}

TEST_F(NotificationTest, ADueReminderShowsOnceWhetherItCameDueBeforeTheStartOrWhileRunning) {
    Start();
    ASSERT_EQ(services->NotificationsScheduled(), 1);
    // Due while the game runs: shown within a second.
    now += 72h;
    game->StepSeconds(1.1f);
    EXPECT_EQ(shownNotifications,
              std::vector<std::string>{"Hueroll: Have you unlocked all Skins yet?"});
    EXPECT_EQ(services->NotificationsScheduled(), 0);

    // Due before the start: shown at the start, then never again.
    shownNotifications.clear();
    Notifications().Schedule({"Hueroll", "later", now + 1h, true}, "Hueroll");
    now += 2h;
    Start(true, {{"sent1", 1}});
    EXPECT_EQ(shownNotifications, std::vector<std::string>{"Hueroll: later"});
    now += 100h;
    game->StepSeconds(2.0f);
    EXPECT_EQ(shownNotifications.size(), 1u);
}

TEST_F(NotificationTest, AKillBeforeTheFirstStartSavedItsFlagLeavesOneReminder) {
    Start();
    ASSERT_EQ(services->NotificationsScheduled(), 1);
    // Killed before "sent1" reached the disk: the next start finds it unset and schedules again.
    now += 1min;
    Start();
    EXPECT_EQ(Logged("Notification"), 1);
    EXPECT_EQ(services->NotificationsScheduled(), 1);
}

TEST_F(NotificationTest, StoredRemindersReachTheLogEscapedAndAFewAtEachCheck) {
    std::vector<std::string> lines;
    Log::SetSink([&](std::string_view line) { lines.emplace_back(line); });
    // Due before the start, as a hand-edited store would hold them.
    ServiceStore store("");
    store.AddNotification({0, "c", "\x1b]0;owned\x07", "a\nb", Seconds(now)});
    for (int i = 0; i < 20; ++i) {
        store.AddNotification({0, "c", "spam", std::to_string(i), Seconds(now)});
    }
    LocalNotifications notifications(store, nullptr);
    notifications.Advance(0.0f);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "notification due: \\x1b]0;owned\\x07: a\\x0ab");
    EXPECT_LE(lines.size(), 4u);
    // Not in the next frame: at the next checks, a second apart.
    notifications.Advance(1.0f / 60.0f);
    EXPECT_LE(lines.size(), 4u);
    for (int check = 0; check < 5; ++check) {
        notifications.Advance(LocalNotifications::kCheckSeconds);
    }
    EXPECT_EQ(lines.size(), 21u);
    EXPECT_EQ(store.PendingNotifications(), 0);
    Log::SetSink(nullptr);
}
