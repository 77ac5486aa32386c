#pragma once
#include "platform/Notifications.h"

#include <cstdint>
#include <functional>
#include <string>

class ServiceStore;

// The local-notification service of the desktop game: channels and scheduled notifications
// are kept on the device; one that has come due (while the game runs, or before it started)
// is shown through the desktop's notifier, or logged when there is none or it fails.
class LocalNotifications : public NotificationService {
public:
    // Shows a notification; false when it could not.
    using Notifier = std::function<bool(const std::string& title, const std::string& text)>;
    static constexpr float kCheckSeconds = 1.0f;

    LocalNotifications(ServiceStore& store, Notifier notifier);

    void RegisterChannel(const NotificationChannel& channel) override;
    int Schedule(const LocalNotification& notification, const std::string& channel) override;

    // Shows what is due, at the first call and then once a second of unscaled time; a few at
    // each check at most, the rest at the checks after.
    void Advance(float unscaledStep);
    int Scheduled() const;

private:
    void ShowDue();

    ServiceStore& store;
    Notifier notifier;
    float untilCheck = 0.0f;
    // Seconds since the epoch.
    int64_t nextDue = 0;
};
