/*
 * Accepts channels and notifications without acting on them, and returns 0 for every schedule
 * call.
 */
#pragma once
#include "platform/Notifications.h"

#include <string>

// Schedules nothing.
class NullNotifications : public NotificationService {
public:
    void RegisterChannel(const NotificationChannel&) override {}
    int Schedule(const LocalNotification&, const std::string&) override { return 0; }
};
