#!/usr/bin/python3
"""A stand-in for GNOME's session manager on the test's session bus: it answers IsInhibited as
gnome-session does, holding an idle inhibitor (flag 8) while the file named on the command line
exists. Prints "ready" once it owns the name; ends on SIGTERM."""
import os
import signal
import sys

from gi.repository import Gio, GLib

INTERFACE = """
<node>
  <interface name="org.gnome.SessionManager">
    <method name="IsInhibited">
      <arg type="u" name="flags" direction="in"/>
      <arg type="b" name="is_inhibited" direction="out"/>
    </method>
  </interface>
</node>
"""
INHIBIT_IDLE = 8
flag_file = sys.argv[1]
loop = GLib.MainLoop()


def on_call(connection, sender, path, interface, method, parameters, invocation):
    (flags,) = parameters.unpack()
    held = bool(flags & INHIBIT_IDLE) and os.path.exists(flag_file)
    print(f"IsInhibited({flags}) -> {held}", flush=True)
    invocation.return_value(GLib.Variant("(b)", (held,)))


def on_bus(connection, name):
    info = Gio.DBusNodeInfo.new_for_xml(INTERFACE).interfaces[0]
    connection.register_object("/org/gnome/SessionManager", info, on_call, None, None)


def on_name(connection, name):
    print("ready", flush=True)


def on_lost(connection, name):
    print("lost the name", file=sys.stderr, flush=True)
    loop.quit()


Gio.bus_own_name(Gio.BusType.SESSION, "org.gnome.SessionManager", Gio.BusNameOwnerFlags.NONE,
                 on_bus, on_name, on_lost)
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
loop.run()
