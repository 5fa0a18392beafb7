// Whether the session is locked, and the moment it locks, from every locker that tells: the one
// that owns org.freedesktop.ScreenSaver (KWin's lock screen, xfce4-screensaver), GNOME's, MATE's
// and Cinnamon's screen savers, logind's LockedHint and Lock signal for the session, and
// XScreenSaver's status on the X display. A locker that tells nobody (swaylock started by hand)
// cannot be seen.
#pragma once
#include <gio/gio.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "XScreenSaverStatus.h"

namespace zerpo::idle {

class SessionLock {
public:
    // Either bus may be nullptr; `onLock` runs when a locker locks (or logind asks them to).
    SessionLock(GDBusConnection* bus, GDBusConnection* system, std::function<void(const std::string&)> onLock);
    ~SessionLock();
    SessionLock(const SessionLock&) = delete;
    SessionLock& operator=(const SessionLock&) = delete;

    // Whether the session is locked now; `by` names the locker that says so.
    bool Locked(std::string& by);

private:
    static void OnActiveChanged(GDBusConnection*, const gchar*, const gchar*, const gchar* interface, const gchar*,
                                GVariant* parameters, gpointer data);
    static void OnLogindLock(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*,
                             gpointer data);
    static void OnLogindProperties(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                   GVariant* parameters, gpointer data);
    void FollowLogindSession();

    GDBusConnection* bus_;
    GDBusConnection* system_;
    std::function<void(const std::string&)> onLock_;
    std::unique_ptr<XScreenSaverStatus> xscreensaver_;
    std::string sessionPath_;
    // Each locker's last ActiveChanged, by interface: a locker busy locking answers GetActive late.
    std::map<std::string, bool> announced_;
    guint activeSubscription_ = 0;
    guint lockSubscription_ = 0;
    guint propertiesSubscription_ = 0;
};

}  // namespace zerpo::idle
