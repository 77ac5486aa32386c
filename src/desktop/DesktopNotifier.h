#pragma once
#include <string>

// Shows a notification through the desktop's notification service (libnotify), where the
// build has it and a notification daemon answers.
class DesktopNotifier {
public:
    DesktopNotifier() = default;
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    // False when it could not be shown.
    bool Show(const std::string& title, const std::string& text);

private:
    bool started = false;
};
