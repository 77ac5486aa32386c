// A notification service that never answers: it takes the service's name on the session bus,
// runs the command it is given, swallows every call made to it meanwhile, and prints how many
// notifications it was sent. Run it inside dbus-run-session.
#include <gio/gio.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace {
std::atomic<int> notifyCalls{0};

// Runs on GDBus's own thread: a dropped call is never answered.
GDBusMessage* Swallow(GDBusConnection*, GDBusMessage* message, gboolean incoming, gpointer) {
    if (!incoming || g_dbus_message_get_message_type(message) != G_DBUS_MESSAGE_TYPE_METHOD_CALL ||
        g_strcmp0(g_dbus_message_get_interface(message), "org.freedesktop.Notifications") != 0) {
        return message;
    }
    if (g_strcmp0(g_dbus_message_get_member(message), "Notify") == 0) {
        ++notifyCalls;
    }
    g_object_unref(message);
    return nullptr;
}

bool OwnName(GDBusConnection* bus) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", "org.freedesktop.Notifications", 4u), G_VARIANT_TYPE("(u)"),
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
    if (!reply) {
        std::fprintf(stderr, "silent notifications: %s\n", error->message);
        g_error_free(error);
        return false;
    }
    guint32 result = 0;
    g_variant_get(reply, "(u)", &result);
    g_variant_unref(reply);
    // 1: the primary owner.
    return result == 1;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s COMMAND [ARGS]\n", argv[0]);
        return 2;
    }
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        std::fprintf(stderr, "silent notifications: no session bus (%s)\n", error->message);
        return 2;
    }
    g_dbus_connection_set_exit_on_close(bus, FALSE);
    g_dbus_connection_add_filter(bus, Swallow, nullptr, nullptr);
    if (!OwnName(bus)) {
        return 2;
    }
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::printf("notify calls: %d\n", notifyCalls.load());
    g_object_unref(bus);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
