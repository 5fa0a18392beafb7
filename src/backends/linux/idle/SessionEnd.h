// The session's end as the watcher hears it on the session bus: the bus closing, and GNOME's
// session manager protocol (org.gnome.SessionManager, which Cinnamon, MATE and Budgie speak too):
// the watcher registers as a client, agrees to a logout and ends at the session's end.
#pragma once
#include <gio/gio.h>

#include <string>

#include "IdleSource.h"

namespace zerpo::idle {

class SessionEnd {
public:
    // Listens on `bus` (nothing without one); tells `listener` SessionGone at the end.
    SessionEnd(GDBusConnection* bus, IdleListener& listener);
    ~SessionEnd();
    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;

private:
    void Register();
    void Respond();
    static void OnClosed(GDBusConnection*, gboolean, GError*, gpointer data);
    static void OnClientSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* signal,
                               GVariant*, gpointer data);
    static void OnSessionOver(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*,
                              gpointer data);

    GDBusConnection* bus_ = nullptr;
    IdleListener& listener_;
    gulong closedHandler_ = 0;
    guint clientSubscription_ = 0;
    guint overSubscription_ = 0;
    std::string clientPath_;
};

}  // namespace zerpo::idle
