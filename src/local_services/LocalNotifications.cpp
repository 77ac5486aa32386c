#include "local_services/LocalNotifications.h"

#include "platform/Clock.h"
#include "platform/Log.h"
#include "store/ServiceStore.h"

#include <algorithm>
#include <chrono>

namespace {
int64_t EpochSeconds(Clock::TimePoint t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}
} // namespace

LocalNotifications::LocalNotifications(ServiceStore& store, Notifier notifier)
    : store(store), notifier(std::move(notifier)), nextDue(store.EarliestFireTime()) {}

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    store.PutChannel(channel.id, channel.name, channel.description);
}

int LocalNotifications::Schedule(const LocalNotification& notification,
                                 const std::string& channel) {
    const int64_t fireTime = EpochSeconds(notification.fireTime);
    nextDue = std::min(nextDue, fireTime);
    return int(
        store.AddNotification({0, channel, notification.title, notification.text, fireTime}));
}

void LocalNotifications::Advance(float unscaledStep) {
    untilCheck -= unscaledStep;
    if (untilCheck > 0.0f) {
        return;
    }
    untilCheck = kCheckSeconds;
    ShowDue();
}

// The store is asked only once something may be due.
void LocalNotifications::ShowDue() {
    const int64_t now = EpochSeconds(Clock::Now());
    if (now < nextDue) {
        return;
    }
    for (const auto& due : store.Due(now)) {
        if (!notifier || !notifier(due.title, due.text)) {
            Log::Write("notification due: " + due.title + ": " + due.text);
        }
        store.RemoveNotification(due.id);
    }
    nextDue = store.EarliestFireTime();
}

int LocalNotifications::Scheduled() const {
    return store.PendingNotifications();
}
