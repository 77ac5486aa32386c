#include "desktop/DesktopNotifier.h"

#ifdef HUEROLL_HAVE_LIBNOTIFY
#include <libnotify/notify.h>
#endif

DesktopNotifier::~DesktopNotifier() {
#ifdef HUEROLL_HAVE_LIBNOTIFY
    if (started) {
        notify_uninit();
    }
#endif
}

#ifdef HUEROLL_HAVE_LIBNOTIFY
bool DesktopNotifier::Show(const std::string& title, const std::string& text) {
    if (!started && !(started = notify_init("Hueroll"))) {
        return false;
    }
    NotifyNotification* note = notify_notification_new(title.c_str(), text.c_str(), nullptr);
    GError* error = nullptr;
    const bool shown = notify_notification_show(note, &error);
    if (error) {
        g_error_free(error);
    }
    g_object_unref(G_OBJECT(note));
    return shown;
}
#else
bool DesktopNotifier::Show(const std::string&, const std::string&) {
    return false;
}
#endif
