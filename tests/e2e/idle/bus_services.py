#!/usr/bin/python3
"""Desktop services and players for the watcher's inhibition and lock tests, on the test's own
buses. Each prints "ready" once it holds, and ends on SIGTERM.
  bus_services.py hold NAME PATH INTERFACE   a player: Inhibit(ss) on the service, held while it
                                             stays on the bus; SIGUSR1 calls UnInhibit
  bus_services.py power                      a power daemon's org.freedesktop.PowerManagement.Inhibit
                                             (Inhibit, UnInhibit, HasInhibit, HasInhibitChanged)
  bus_services.py powerdevil                 KDE's power daemon as KWin's lock screen reaches it:
                                             org.kde.Solid.PowerManagement.PolicyAgent's AddInhibition,
                                             ReleaseInhibition and HasInhibition(types); its
                                             org.freedesktop.PowerManagement.Inhibit.HasInhibit counts
                                             only the session's inhibitions (type 1)
  bus_services.py locker NAME PATH FILE      a locker: GetActive and ActiveChanged on NAME, active
                                             while FILE exists; Inhibit/UnInhibit accepted
  bus_services.py logind DIR                 logind on the system bus: Inhibit(ssss)->h, whose idle
                                             blocks show in BlockInhibited while the descriptor is
                                             open; session "1" with LockedHint (DIR/locked exists)
                                             and Lock (sent when DIR/lock appears, which it removes)
"""
import os
import signal
import sys

from gi.repository import Gio, GLib

loop = GLib.MainLoop()
role = sys.argv[1]


def say(text):
    print(text, flush=True)


def own(bus_type, name, on_bus, flags=Gio.BusNameOwnerFlags.NONE):
    def lost(connection, lost_name):
        say(f"lost {lost_name}")
        loop.quit()
    Gio.bus_own_name(bus_type, name, flags, on_bus, lambda c, n: say("ready"), lost)


def register(connection, path, xml, on_call, get_property=None):
    info = Gio.DBusNodeInfo.new_for_xml(xml).interfaces[0]
    connection.register_object(path, info, on_call, get_property, None)


class Inhibitions:
    """Cookies by caller; a caller leaving the bus drops its own."""

    def __init__(self, connection, changed=None):
        self.held = {}
        self.next = 1
        self.changed = changed or (lambda: None)
        connection.signal_subscribe("org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged",
                                    "/org/freedesktop/DBus", None, Gio.DBusSignalFlags.NONE, self.on_owner)

    def take(self, sender):
        cookie = self.next
        self.next += 1
        self.held[cookie] = sender
        self.changed()
        return cookie

    def drop(self, cookie):
        self.held.pop(cookie, None)
        self.changed()

    def on_owner(self, connection, sender, path, interface, signal_name, parameters):
        name, _, new = parameters.unpack()
        if new == "" and name in self.held.values():
            self.held = {c: s for c, s in self.held.items() if s != name}
            self.changed()


def hold(name, path, interface):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    (cookie,) = bus.call_sync(name, path, interface, "Inhibit", GLib.Variant("(ss)", ("player", "playing a video")),
                              GLib.VariantType("(u)"), Gio.DBusCallFlags.NONE, 5000).unpack()

    def release():
        bus.call_sync(name, path, interface, "UnInhibit", GLib.Variant("(u)", (cookie,)), None,
                      Gio.DBusCallFlags.NONE, 5000)
        say("released")
        return GLib.SOURCE_REMOVE
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, release)
    say(f"ready {cookie}")


POWER = """<node><interface name="org.freedesktop.PowerManagement.Inhibit">
  <method name="Inhibit"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="u" direction="out"/></method>
  <method name="UnInhibit"><arg type="u" direction="in"/></method>
  <method name="HasInhibit"><arg type="b" direction="out"/></method>
  <signal name="HasInhibitChanged"><arg type="b"/></signal>
</interface></node>"""


def power():
    def on_bus(connection, name):
        path = "/org/freedesktop/PowerManagement/Inhibit"
        state = {}

        def changed():
            connection.emit_signal(None, path, "org.freedesktop.PowerManagement.Inhibit", "HasInhibitChanged",
                                   GLib.Variant("(b)", (bool(state["i"].held),)))
        state["i"] = inhibitions = Inhibitions(connection, changed)

        def on_call(conn, sender, obj, interface, method, parameters, invocation):
            if method == "Inhibit":
                invocation.return_value(GLib.Variant("(u)", (inhibitions.take(sender),)))
            elif method == "UnInhibit":
                inhibitions.drop(parameters.unpack()[0])
                invocation.return_value(None)
            else:
                say(f"HasInhibit -> {bool(inhibitions.held)}")
                invocation.return_value(GLib.Variant("(b)", (bool(inhibitions.held),)))
        register(connection, path, POWER, on_call)
    own(Gio.BusType.SESSION, "org.freedesktop.PowerManagement", on_bus)


POLICY_AGENT = """<node><interface name="org.kde.Solid.PowerManagement.PolicyAgent">
  <method name="AddInhibition"><arg type="u" direction="in"/><arg type="s" direction="in"/><arg type="s" direction="in"/>
    <arg type="u" direction="out"/></method>
  <method name="ReleaseInhibition"><arg type="u" direction="in"/></method>
  <method name="HasInhibition"><arg type="u" direction="in"/><arg type="b" direction="out"/></method>
</interface></node>"""
INTERRUPT_SESSION = 1


def powerdevil():
    held = {}  # cookie -> policies

    def on_bus(connection, name):
        def agent_call(conn, sender, obj, interface, method, parameters, invocation):
            if method == "AddInhibition":
                types, application, reason = parameters.unpack()
                cookie = len(held) + 1 + max(held, default=0)
                held[cookie] = types
                say(f"AddInhibition({types}, {application})")
                invocation.return_value(GLib.Variant("(u)", (cookie,)))
            elif method == "ReleaseInhibition":
                held.pop(parameters.unpack()[0], None)
                say("ReleaseInhibition")
                invocation.return_value(None)
            else:
                (wanted,) = parameters.unpack()
                answer = any(types & wanted for types in held.values())
                say(f"HasInhibition({wanted}) -> {answer}")
                invocation.return_value(GLib.Variant("(b)", (answer,)))

        def inhibit_call(conn, sender, obj, interface, method, parameters, invocation):
            answer = any(types & INTERRUPT_SESSION for types in held.values())
            say(f"HasInhibit -> {answer}")
            invocation.return_value(GLib.Variant("(b)", (answer,)))
        register(connection, "/org/kde/Solid/PowerManagement/PolicyAgent", POLICY_AGENT, agent_call)
        register(connection, "/org/freedesktop/PowerManagement/Inhibit", POWER, inhibit_call)
        Gio.bus_own_name_on_connection(connection, "org.freedesktop.PowerManagement", Gio.BusNameOwnerFlags.NONE,
                                       None, None)
    own(Gio.BusType.SESSION, "org.kde.Solid.PowerManagement.PolicyAgent", on_bus)


def locker_xml(interface):
    return f"""<node><interface name="{interface}">
  <method name="GetActive"><arg type="b" direction="out"/></method>
  <method name="Lock"/>
  <method name="Inhibit"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="u" direction="out"/></method>
  <method name="UnInhibit"><arg type="u" direction="in"/></method>
  <signal name="ActiveChanged"><arg type="b"/></signal>
</interface></node>"""


def watch_file(path, on_change):
    """Calls on_change(exists) whenever the file appears or goes."""
    state = {"exists": os.path.exists(path)}

    def check():
        exists = os.path.exists(path)
        if exists != state["exists"]:
            state["exists"] = exists
            on_change(exists)
        return GLib.SOURCE_CONTINUE
    GLib.timeout_add(50, check)


def locker(name, path, flag):
    def on_bus(connection, bus_name):
        inhibitions = Inhibitions(connection)

        def on_call(conn, sender, obj, interface, method, parameters, invocation):
            if method == "GetActive":
                invocation.return_value(GLib.Variant("(b)", (os.path.exists(flag),)))
            elif method == "Lock":
                open(flag, "w").close()
                invocation.return_value(None)
            elif method == "Inhibit":
                invocation.return_value(GLib.Variant("(u)", (inhibitions.take(sender),)))
            else:
                inhibitions.drop(parameters.unpack()[0])
                invocation.return_value(None)
        register(connection, path, locker_xml(name), on_call)
        watch_file(flag, lambda active: connection.emit_signal(None, path, name, "ActiveChanged",
                                                               GLib.Variant("(b)", (active,))))
    # As a locker started after the watcher takes the name over from it.
    own(Gio.BusType.SESSION, name, on_bus, Gio.BusNameOwnerFlags.REPLACE)


MANAGER = """<node><interface name="org.freedesktop.login1.Manager">
  <method name="Inhibit"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="s" direction="in"/>
    <arg type="s" direction="in"/><arg type="h" direction="out"/></method>
  <method name="GetSession"><arg type="s" direction="in"/><arg type="o" direction="out"/></method>
  <method name="GetSessionByPID"><arg type="u" direction="in"/><arg type="o" direction="out"/></method>
  <property name="BlockInhibited" type="s" access="read"/>
</interface></node>"""
SESSION = """<node><interface name="org.freedesktop.login1.Session">
  <signal name="Lock"/>
  <property name="LockedHint" type="b" access="read"/>
</interface></node>"""
SESSION_PATH = "/org/freedesktop/login1/session/_31"


def logind(folder):
    locked_flag = os.path.join(folder, "locked")
    lock_request = os.path.join(folder, "lock")

    def on_bus(connection, name):
        blocks = {}  # read end's descriptor -> what it blocks

        def block_inhibited():
            return ":".join(sorted({w for what in blocks.values() for w in what.split(":")}))

        def on_closed(fd, condition):
            blocks.pop(fd, None)
            os.close(fd)
            return GLib.SOURCE_REMOVE

        def manager_call(conn, sender, obj, interface, method, parameters, invocation):
            if method == "Inhibit":
                what, who, why, mode = parameters.unpack()
                read_end, write_end = os.pipe()
                if mode == "block":
                    blocks[read_end] = what
                GLib.unix_fd_add_full(GLib.PRIORITY_DEFAULT, read_end, GLib.IOCondition.HUP, on_closed)
                fds = Gio.UnixFDList.new_from_array([write_end])
                invocation.return_value_with_unix_fd_list(GLib.Variant("(h)", (0,)), fds)
            else:
                invocation.return_value(GLib.Variant("(o)", (SESSION_PATH,)))

        def manager_property(conn, sender, obj, interface, prop):
            value = block_inhibited()
            say(f"BlockInhibited -> {value!r}")
            return GLib.Variant("s", value)

        def session_property(conn, sender, obj, interface, prop):
            return GLib.Variant("b", os.path.exists(locked_flag))

        register(connection, "/org/freedesktop/login1", MANAGER, manager_call, manager_property)
        register(connection, SESSION_PATH, SESSION, None, session_property)

        def hint(locked):
            connection.emit_signal(None, SESSION_PATH, "org.freedesktop.DBus.Properties", "PropertiesChanged",
                                   GLib.Variant("(sa{sv}as)", ("org.freedesktop.login1.Session",
                                                               {"LockedHint": GLib.Variant("b", locked)}, [])))
        watch_file(locked_flag, hint)

        def lock(requested):
            if requested:
                os.remove(lock_request)
                connection.emit_signal(None, SESSION_PATH, "org.freedesktop.login1.Session", "Lock", None)
        watch_file(lock_request, lock)
    own(Gio.BusType.SYSTEM, "org.freedesktop.login1", on_bus)


if role == "hold":
    hold(*sys.argv[2:5])
elif role == "power":
    power()
elif role == "powerdevil":
    powerdevil()
elif role == "locker":
    locker(*sys.argv[2:5])
elif role == "logind":
    logind(sys.argv[2])
else:
    sys.exit(__doc__)
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
loop.run()
