// The user's session bus (GDBus) and GNOME's session inhibitors on it.
#pragma once
#include <gio/gio.h>

namespace zerpo::idle {

// A connection to the session bus where one is known ($DBUS_SESSION_BUS_ADDRESS, else
// $XDG_RUNTIME_DIR/bus); nullptr otherwise. GIO's own lookup would launch a bus of its own on an
// X display that has none. The caller owns the connection.
GDBusConnection* ConnectSessionBus();

// Whether a program holds `name` on the bus.
bool NameHasOwner(GDBusConnection* bus, const char* name);

// Whether an application holds an inhibitor of the session's idle state with GNOME's session
// manager (org.gnome.SessionManager.IsInhibited, flag 8). False without a session manager.
bool SessionIdleInhibited(GDBusConnection* bus);

}  // namespace zerpo::idle
