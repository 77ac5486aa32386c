/*
 * Plain structs describe a channel and a notification, and an abstract service takes them, so
 * callers handle no platform's own types.
 */
#pragma once
#include "platform/Clock.h"

#include <string>

// The local-notification service.
enum class Importance { Low, Default, High };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    Importance importance = Importance::Default;
    bool lights = false;
    bool vibration = false;
    bool lockScreenPublic = false;
};

struct LocalNotification {
    std::string title;
    std::string text;
    // An absolute system-clock time, not a delay: for a notification two hours ahead, add two
    // hours to Clock::Now().
    Clock::TimePoint fireTime;
    bool autoCancel = false;
};

class NotificationService {
public:
    virtual ~NotificationService() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // Returns the service's identifier of the scheduled notification.
    virtual int Schedule(const LocalNotification& notification, const std::string& channel) = 0;
};
NotificationService& Notifications();
void SetNotifications(NotificationService* service);
