/*
 * Keeps scheduled notifications in the store and shows the due ones, through the notifier or else
 * in the log. Schedule and ShowDue share `nextDue`, the earliest known fire time, which spares the
 * store a query while nothing can be due. Advance limits how often that is checked.
 */
#include "local_services/LocalNotifications.h"

#include "platform/Clock.h"
#include "platform/Log.h"
#include "store/ServiceStore.h"

#include <algorithm>
#include <chrono>

namespace {
// What one check shows at most; a backlog (a hand-filled store) goes on at the next checks.
constexpr int kPerCheck = 4;

// Fractions are cut off: a fire time of 12.9 and a clock at 12.1 both give 12, so a notification
// can show within the second before its time.
int64_t EpochSeconds(Clock::TimePoint t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

// The stored text as the log may show it: no control byte reaches the terminal.
std::string Printable(const std::string& text) {
    constexpr const char* kHex = "0123456789abcdef";
    std::string shown;
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would index outside `kHex`.
        const auto byte = static_cast<unsigned char>(c);
        // A newline, byte 10, becomes \x0a. The backslash is escaped too, so that stored text
        // cannot pass for an escape; UTF-8 bytes beyond ASCII are escaped one by one.
        if (byte < 0x20 || byte >= 0x7f || c == '\\') {
            shown += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
        } else {
            shown += c;
        }
    }
    return shown;
}
} // namespace

// Starts from the store, so notifications left by an earlier run are found.
LocalNotifications::LocalNotifications(ServiceStore& store, Notifier notifier)
    : store(store), notifier(std::move(notifier)), nextDue(store.EarliestFireTime()) {}

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    store.PutChannel(channel.id, channel.name, channel.description);
}

int LocalNotifications::Schedule(const LocalNotification& notification,
                                 const std::string& channel) {
    const int64_t fireTime = EpochSeconds(notification.fireTime);
    // Only an earlier time moves the mark; a later one is picked up when ShowDue reads the store
    // again.
    nextDue = std::min(nextDue, fireTime);
    return int(
        store.AddNotification({0, channel, notification.title, notification.text, fireTime}));
}

void LocalNotifications::Advance(float unscaledStep) {
    untilCheck -= unscaledStep;
    if (untilCheck > 0.0f) {
        return;
    }
    // Restarts at the full interval without carrying over the excess: steps of 0.4 check at every
    // third call.
    untilCheck = kCheckSeconds;
    ShowDue();
}

// The store is asked only once something may be due.
void LocalNotifications::ShowDue() {
    const int64_t now = EpochSeconds(Clock::Now());
    if (now < nextDue) {
        return;
    }
    const auto due = store.Due(now, kPerCheck);
    for (const auto& notification : due) {
        if (!notifier || !notifier(notification.title, notification.text)) {
            Log::Write("notification due: " + Printable(notification.title) + ": " +
                       Printable(notification.text));
        }
        // Removed whether shown or logged, so it does not come up again.
        store.RemoveNotification(notification.id);
    }
    // With six due, four go now; the other two keep `nextDue` in the past, so the next check takes
    // them.
    nextDue = store.EarliestFireTime();
}

int LocalNotifications::Scheduled() const {
    return store.PendingNotifications();
}
