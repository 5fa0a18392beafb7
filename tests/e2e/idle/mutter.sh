# The watcher in a GNOME session: mutter's idle monitor (a headless mutter under its own session
# bus) starts the show after the idle time; the show itself runs on an Xvfb of the test's, where a
# key ends it, and the test tells mutter of the user's return (ResetIdletime). An idle inhibitor
# held with a stand-in for GNOME's session manager keeps the show away until it is released; mutter
# restarting (a new owner of its name, as GNOME Shell's restart or a replaced window manager) is
# followed; the session bus's end ends the watcher with status 0.
# Arguments: ZERPO X11PROBE SHOTS_FOLDER IDLEHELPER
command -v mutter >/dev/null || { echo "SKIP: no mutter"; exit 77; }
source "$(dirname "$0")/lib.sh"
unset WAYLAND_DISPLAY

start_x 800x600x24
# The session: mutter started again whenever it ends, until $WORK/bus.end exists; the bus ends with
# the session. dbus-run-session passes no signal on, so each of its processes is ended by name at
# the end.
MUTTER_DEBUG_RESET_IDLETIME=1 setsid env -u DISPLAY dbus-run-session -- bash -c \
    'echo "$DBUS_SESSION_BUS_ADDRESS" >"$1.new" && mv "$1.new" "$1" &&
     until [[ -e $1.end ]]; do
         mutter --headless --wayland --no-x11 --wayland-display=zerpo-mutter --virtual-monitor 1280x720
     done' \
    _ "$WORK/bus" >"$WORK/mutter.log" 2>&1 &
SESSION=$!
BACKGROUND+=("$SESSION")
poll 10 test -s "$WORK/bus" || fail "dbus-run-session started no bus: $(cat "$WORK/mutter.log")"
export DBUS_SESSION_BUS_ADDRESS
DBUS_SESSION_BUS_ADDRESS=$(cat "$WORK/bus")
monitor() {
    gdbus call --session --dest org.gnome.Mutter.IdleMonitor --object-path /org/gnome/Mutter/IdleMonitor/Core \
        --method "org.gnome.Mutter.IdleMonitor.$1"
}
poll 30 monitor GetIdletime || fail "mutter's idle monitor does not answer: $(tail -n 5 "$WORK/mutter.log")"
SESSION_SHELL=$(pgrep -P "$SESSION" -x bash) || fail "no session under dbus-run-session"
MUTTER=$(pgrep -P "$SESSION_SHELL" -x mutter) || fail "no mutter under the session"
BACKGROUND+=($(pgrep -P "$SESSION" -x dbus-daemon) "$SESSION_SHELL" "$MUTTER")
# The user's return, as mutter would see a key.
user_returns() { monitor ResetIdletime >/dev/null || fail "ResetIdletime failed"; }

# Debian's python3, which has python3-gi, whatever python3 comes first on PATH.
/usr/bin/python3 "$(dirname "$0")/session_manager.py" "$WORK/inhibit" >"$WORK/session-manager.out" 2>&1 &
BACKGROUND+=($!)
poll 10 grep -q ready "$WORK/session-manager.out" || fail "the session manager's stand-in did not start"

start_watcher 2s
wait_event 'source org.gnome.Mutter.IdleMonitor' 1 10
user_returns
# The shared scenario: a key ends the show on the Xvfb, and mutter is told of the user's return; an
# idle inhibitor held with the session manager's stand-in keeps the show away.
end_show() {
    end_show_with_key
    user_returns
}
keep_awake() {
    local asked
    asked=$(count_event inhibited)
    touch "$WORK/inhibit"
    # The session goes idle, the watcher asks, no show.
    wait_event inhibited $((asked + 1)) 15
    grep -q 'IsInhibited(8) -> True' "$WORK/session-manager.out" || fail "the watcher did not ask the session manager"
    AWAKE="the session manager held an idle inhibitor"
}
# Released while the session stays idle: the show follows.
let_sleep() { rm "$WORK/inhibit"; }
idle_scenario "mutter's idle watch"

# mutter restarts: its watches went with it, the watcher asks the new one.
stop_processes "$MUTTER"
poll 30 monitor GetIdletime || fail "mutter did not start again: $(tail -n 5 "$WORK/mutter.log")"
MUTTER=$(pgrep -P "$SESSION_SHELL" -x mutter) || fail "no mutter after the restart"
BACKGROUND+=("$MUTTER")
user_returns
wait_event 'show started' 4 10
running "$ZERPO_PID" && [[ $(count_event 'session gone') == 0 ]] || fail "the watcher took mutter's restart for the session's end"
end_show_with_key
ok "mutter's restart was followed: the new monitor's idle watch started the show"

# The session ends: mutter for good, and with it the session bus.
touch "$WORK/bus.end"
stop_processes "$MUTTER"
expect_exit 0
ok "the session bus's end ended the watcher with status 0"
