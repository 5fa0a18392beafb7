// org.freedesktop.ScreenSaver served by the watcher where no desktop or locker serves it (sway and
// other wlroots desktops, LXQt, bare X11 window managers), so that players' inhibitions reach it.
// It answers on both object paths players use (/ScreenSaver and /org/freedesktop/ScreenSaver); an
// inhibition lasts until UnInhibit or until its caller leaves the bus. The name is held allowing
// replacement, so that a locker started later takes it over, and given up when the watcher ends.
#pragma once
#include <gio/gio.h>

#include <cstdint>
#include <map>
#include <string>

namespace zerpo::idle {

class ScreenSaverService {
public:
    explicit ScreenSaverService(GDBusConnection* bus);
    ~ScreenSaverService();
    ScreenSaverService(const ScreenSaverService&) = delete;
    ScreenSaverService& operator=(const ScreenSaverService&) = delete;

    // Whether the watcher holds the name now.
    bool Serving() const { return owned_; }
    // Whether an application holds an inhibition; `who` names the first one.
    bool Inhibited(std::string& who) const;

private:
    struct Inhibition {
        std::string caller;  // its unique bus name
        std::string application;
        std::string reason;
    };
    static void OnCall(GDBusConnection*, const gchar* sender, const gchar*, const gchar*, const gchar* method,
                       GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data);
    static void OnOwnerChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                               GVariant* parameters, gpointer data);
    static void OnAcquired(GDBusConnection*, const gchar*, gpointer data);
    static void OnLost(GDBusConnection*, const gchar*, gpointer data);

    GDBusConnection* bus_;
    guint objects_[2] = {0, 0};
    guint ownerSubscription_ = 0;
    guint nameId_ = 0;
    bool owned_ = false;
    std::uint32_t nextCookie_ = 1;
    std::map<std::uint32_t, Inhibition> inhibitions_;
};

}  // namespace zerpo::idle
