#pragma once
#include "platform/Engine.h"

// The reminder: on the very first start of the game on a device, one notification three days
// ahead that invites the player back; "sent1" makes sure it is scheduled once.
class Notification : public Behaviour {
public:
    const char* ClassName() const override { return "Notification"; }
    void OnFirstFrame() override;

    void CreateNotificationChannel();
    void SendNotification();
};
