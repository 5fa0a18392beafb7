#!/usr/bin/python3
"""A stand-in for GNOME's session manager (org.gnome.SessionManager, as gnome-session,
cinnamon-session and mate-session speak it) on the test's session bus:
- IsInhibited answers as gnome-session does, holding an idle inhibitor (flag 8) while the file
  named on the command line exists (none named: never);
- RegisterClient gives each client an object of its own; SIGUSR1 starts a logout: QueryEndSession
  to every client, then, once each has answered EndSessionResponse, EndSession.
Prints what happens, "ready" once it owns the name; ends on SIGTERM."""
import os
import signal
import sys

from gi.repository import Gio, GLib

MANAGER = """
<node>
  <interface name="org.gnome.SessionManager">
    <method name="IsInhibited">
      <arg type="u" name="flags" direction="in"/>
      <arg type="b" name="is_inhibited" direction="out"/>
    </method>
    <method name="RegisterClient">
      <arg type="s" name="app_id" direction="in"/>
      <arg type="s" name="client_startup_id" direction="in"/>
      <arg type="o" name="client_id" direction="out"/>
    </method>
  </interface>
</node>
"""
CLIENT = """
<node>
  <interface name="org.gnome.SessionManager.ClientPrivate">
    <method name="EndSessionResponse">
      <arg type="b" name="is_ok" direction="in"/>
      <arg type="s" name="reason" direction="in"/>
    </method>
    <signal name="QueryEndSession"><arg type="u" name="flags"/></signal>
    <signal name="EndSession"><arg type="u" name="flags"/></signal>
  </interface>
</node>
"""
INHIBIT_IDLE = 8
flag_file = sys.argv[1] if len(sys.argv) > 1 else None
loop = GLib.MainLoop()
bus = None
clients = {}  # path -> the phase it answered last
phase = None


def say(text):
    print(text, flush=True)


def emit(path, name):
    bus.emit_signal(None, path, "org.gnome.SessionManager.ClientPrivate", name, GLib.Variant("(u)", (0,)))


def on_client_call(connection, sender, path, interface, method, parameters, invocation):
    is_ok, reason = parameters.unpack()
    say(f"{phase} answered {is_ok} {reason!r}")
    invocation.return_value(None)
    clients[path] = phase
    if phase == "query" and all(p == "query" for p in clients.values()):
        start("end")


def on_manager_call(connection, sender, path, interface, method, parameters, invocation):
    if method == "IsInhibited":
        (flags,) = parameters.unpack()
        held = bool(flags & INHIBIT_IDLE) and flag_file is not None and os.path.exists(flag_file)
        say(f"IsInhibited({flags}) -> {held}")
        invocation.return_value(GLib.Variant("(b)", (held,)))
        return
    app_id, startup_id = parameters.unpack()
    client = f"/org/gnome/SessionManager/Client{len(clients) + 1}"
    info = Gio.DBusNodeInfo.new_for_xml(CLIENT).interfaces[0]
    connection.register_object(client, info, on_client_call, None, None)
    clients[client] = None
    say(f"registered {app_id} {startup_id!r}")
    invocation.return_value(GLib.Variant("(o)", (client,)))


def start(name):
    global phase
    phase = name
    for path in clients:
        emit(path, "QueryEndSession" if name == "query" else "EndSession")


def on_bus(connection, name):
    global bus
    bus = connection
    info = Gio.DBusNodeInfo.new_for_xml(MANAGER).interfaces[0]
    connection.register_object("/org/gnome/SessionManager", info, on_manager_call, None, None)


def on_logout():
    say("logout")
    start("query")
    return GLib.SOURCE_CONTINUE


Gio.bus_own_name(Gio.BusType.SESSION, "org.gnome.SessionManager", Gio.BusNameOwnerFlags.NONE,
                 on_bus, lambda c, n: say("ready"), lambda c, n: loop.quit())
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, on_logout)
loop.run()
