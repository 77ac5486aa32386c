/*
 * Registers a notification channel and schedules a single reminder on it, guarded by a stored
 * flag. The first frame leads through CreateNotificationChannel, which checks the flag, to
 * SendNotification, which does not check it itself.
 */
#include "services/Notification.h"

#include "persistence/Settings.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Notifications.h"

#include <chrono>

namespace {
constexpr const char* kChannel = "Hueroll";
} // namespace

void Notification::OnFirstFrame() {
    CreateNotificationChannel();
}

void Notification::CreateNotificationChannel() {
    if (Settings::GetNotification() != 0) {
        return;
    }
    NotificationChannel channel;
    channel.id = kChannel;
    channel.name = "Hueroll Channel";
    channel.description = "Hueroll notifications";
    channel.importance = Importance::Default;
    channel.lights = true;
    channel.vibration = true;
    channel.lockScreenPublic = true;
    // The channel is registered before the reminder that names it is scheduled. The flag is set
    // last, so a start cut short before that goes through both steps again next time.
    Notifications().RegisterChannel(channel);
    SendNotification();
    Settings::SetNotification(1);
}

// Scheduling is not checked: a failure is never retried.
void Notification::SendNotification() {
    LocalNotification reminder;
    reminder.title = "Hueroll";
    reminder.text = "Have you unlocked all Skins yet?";
    reminder.fireTime = Clock::Now() + std::chrono::hours(72);
    reminder.autoCancel = true;
    Notifications().Schedule(reminder, kChannel);
    Log::Write("Notification");
}
