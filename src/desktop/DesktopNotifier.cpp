/*
 * Sends desktop notifications over D-Bus from a single worker thread. Show queues a note under the
 * mutex and wakes Work, which sends the front note with the mutex released and removes it
 * afterwards. The queue and both flags are shared under that mutex, while `bus` is the worker's
 * alone until it is joined. Without GIO there is no worker and Show refuses each note.
 */
#include "desktop/DesktopNotifier.h"

#include "platform/Log.h"
#include "platform/MainThread.h"

#ifdef HUEROLL_HAVE_GIO
#include <gio/gio.h>
#endif

#ifdef HUEROLL_HAVE_GIO
namespace {
GCancellable* AsCancel(void* cancel) {
    return static_cast<GCancellable*>(cancel);
}

// The message of `error`, which it frees.
std::string TakeMessage(GError* error) {
    std::string message = error ? error->message : "no answer";
    g_clear_error(&error);
    return message;
}
} // namespace

// The worker is declared as the last member, so the mutex, the queue and `cancel` exist before
// Work uses them.
DesktopNotifier::DesktopNotifier() : cancel(g_cancellable_new()), worker([this] { Work(); }) {}

DesktopNotifier::~DesktopNotifier() {
    {
        const std::lock_guard lock(mutex);
        stopping = true;
    }
    // Ends a blocking GIO call with an error, which the join would otherwise have to wait for. As
    // `stopping` is already set, Work then returns instead of sending the next note.
    g_cancellable_cancel(AsCancel(cancel));
    wake.notify_one();
    worker.join();
    if (bus) {
        g_object_unref(bus);
    }
    g_object_unref(cancel);
}

bool DesktopNotifier::Show(const std::string& title, const std::string& text) {
    {
        const std::lock_guard lock(mutex);
        if (waiting.size() >= kMaxWaiting) {
            return false;
        }
        waiting.emplace_back(title, text);
    }
    wake.notify_one();
    return true;
}

void DesktopNotifier::Work() {
    std::unique_lock lock(mutex);
    while (true) {
        wake.wait(lock, [this] { return stopping || !waiting.empty(); });
        if (stopping) {
            return;
        }
        // The note stays queued while it is sent and so counts toward kMaxWaiting: with one in
        // progress, three more fit. Only this thread removes notes, so the front is still the same
        // one at pop_front.
        const Note note = waiting.front();
        lock.unlock();
        std::string error;
        const bool shown = Send(note, error);
        lock.lock();
        waiting.pop_front();
        // Only the first of several failures in a row is logged; a success clears `failing`, so a
        // later failure is logged again. Failures during shutdown are left out. The lambda copies
        // the error and does not capture `this`, so it does not need the notifier to exist when it
        // runs.
        if (!shown && !failing && !stopping) {
            MainThread::Post([error] {
                Log::Write("desktop notifications: the notification service did not show one (" +
                           error + ")");
            });
        }
        failing = !shown;
    }
}

// A private connection: the shared one ends the process when the bus goes away.
bool DesktopNotifier::Send(const Note& note, std::string& error) {
    GError* failure = nullptr;
    // The connection is opened for the first note and then kept. If opening fails, `bus` stays
    // null and the next note tries again.
    if (!bus) {
        gchar* address =
            g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, AsCancel(cancel), &failure);
        if (address) {
            const auto flags = GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                    G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
            bus = g_dbus_connection_new_for_address_sync(address, flags, nullptr, AsCancel(cancel),
                                                         &failure);
            g_free(address);
        }
        if (!bus) {
            error = TakeMessage(failure);
            return false;
        }
    }
    // Empty arrays of actions and hints; -1: the service's own display time.
    GVariant* reply = g_dbus_connection_call_sync(
        static_cast<GDBusConnection*>(bus), "org.freedesktop.Notifications",
        "/org/freedesktop/Notifications", "org.freedesktop.Notifications", "Notify",
        g_variant_new("(susssasa{sv}i)", "Hueroll", 0u, "", note.first.c_str(), note.second.c_str(),
                      nullptr, nullptr, -1),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, AsCancel(cancel), &failure);
    if (!reply) {
        error = TakeMessage(failure);
        return false;
    }
    g_variant_unref(reply);
    return true;
}
#else
DesktopNotifier::DesktopNotifier() = default;

DesktopNotifier::~DesktopNotifier() = default;

bool DesktopNotifier::Show(const std::string&, const std::string&) {
    return false;
}
#endif
