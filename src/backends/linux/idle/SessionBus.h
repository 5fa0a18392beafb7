// The user's session bus and the system bus (GDBus), and GNOME's session inhibitors.
#pragma once
#include <gio/gio.h>

#include <string>

#include "GuardPlan.h"

namespace zerpo::idle {

// A connection to the session bus where one is known ($DBUS_SESSION_BUS_ADDRESS, else
// $XDG_RUNTIME_DIR/bus); nullptr otherwise. GIO's own lookup would launch a bus of its own on an
// X display that has none. The caller owns the connection.
GDBusConnection* ConnectSessionBus();

// The system bus ($DBUS_SYSTEM_BUS_ADDRESS, else the standard socket), where logind runs; nullptr
// without one. The caller owns the connection.
GDBusConnection* ConnectSystemBus();

// Whether a program holds `name` on the bus.
bool NameHasOwner(GDBusConnection* bus, const char* name);
// The unique name of the program that holds `name`; empty if none does.
std::string NameOwner(GDBusConnection* bus, const char* name);

// A method call that never starts a service and waits a short while; its reply if it has the
// type `replyType`, else nullptr. The caller owns the reply.
GVariant* CallService(GDBusConnection* bus, const char* name, const char* path, const char* interface,
                      const char* method, GVariant* parameters, const char* replyType);
// A property read with org.freedesktop.DBus.Properties.Get: the value, or nullptr.
GVariant* ReadProperty(GDBusConnection* bus, const char* name, const char* path, const char* interface,
                       const char* property);

// Whether an application holds an inhibitor of the session's idle state with GNOME's session
// manager (org.gnome.SessionManager.IsInhibited, flag 8). False without a session manager.
bool SessionIdleInhibited(GDBusConnection* bus);

// What the session bus (nullptr: none) and the system bus (nullptr: none) offer now; the watcher's
// own hold of org.freedesktop.ScreenSaver does not count as another's. XScreenSaver is the
// caller's to fill in.
SessionServices FindServices(GDBusConnection* bus, GDBusConnection* system);

// logind's object for the watcher's session ($XDG_SESSION_ID, else the process's); empty if
// logind knows none.
std::string LogindSessionPath(GDBusConnection* system);

}  // namespace zerpo::idle
