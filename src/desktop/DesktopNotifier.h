#pragma once
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

// Shows notifications through the desktop's notification service (org.freedesktop.Notifications
// on the session bus), where the build has GIO. The calls run on a worker of their own, so the
// main thread never waits for the bus; a call without an answer within kCallTimeoutMs is given
// up, and a failed one says so once in the log (from the main thread).
class DesktopNotifier {
public:
    static constexpr int kCallTimeoutMs = 3000;
    // Notifications waiting for the worker at most; more are refused.
    static constexpr size_t kMaxWaiting = 4;

    DesktopNotifier();
    // Gives up a call in progress at once.
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    // Hands the notification to the worker; false when it cannot be shown: the build has no
    // notification service, or the service is too slow to take more.
    bool Show(const std::string& title, const std::string& text);

private:
    using Note = std::pair<std::string, std::string>;
    void Work();
    // False when the service did not take it; `error` says why.
    bool Send(const Note& note, std::string& error);

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Note> waiting;
    bool stopping = false;
    bool failing = false;
    // The GIO objects of the worker: a connection of its own and the cancel of its calls.
    void* bus = nullptr;
    void* cancel = nullptr;
    std::thread worker;
};
