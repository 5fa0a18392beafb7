# Shared by the watcher's tests on an X server (the X server's saver, and mutter's monitor with the
# show on an Xvfb): the Linux suite's helpers, and the watcher run with its event log. Sourced
# with the arguments ZERPO X11PROBE SHOTS_FOLDER IDLEHELPER
source "$(dirname "${BASH_SOURCE[0]}")/../linux/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/events.sh"
HELPER=$4
IDLE_LOG=$WORK/idle.log
unset XSCREENSAVER_WINDOW DBUS_SESSION_BUS_ADDRESS

# start_watcher ARGS...: zerpo --when-idle ARGS in the background, its events in $WORK/idle.log;
# ZERPO_PID names it.
start_watcher() {
    : >"$IDLE_LOG"
    ZERPO_IDLE_LOG=$IDLE_LOG "$ZERPO" --when-idle "$@" >"$WORK/zerpo.out" 2>&1 &
    ZERPO_PID=$!
    BACKGROUND+=("$ZERPO_PID")
}

# end_show_with_key: waits for the show's window, presses a key, and expects the show's end with
# status 0 in the watcher's log.
end_show_with_key() {
    local pid
    pid=$(show_pid)
    WINDOW_PID=$pid
    poll 10 has_visible_window || fail "the show ($pid) showed no window"
    key_ends_show xdotool key space
    not_running "$pid" || fail "the show $pid still runs"
}

# start_keeper MODE: starts the helper that keeps the session awake in MODE (x11-suspend,
# x11-heartbeat, wayland-inhibit) and waits until it holds; its process id is left in KEEPER.
start_keeper() {
    "$HELPER" "$1" >"$WORK/$1.out" 2>&1 &
    KEEPER=$!
    BACKGROUND+=("$KEEPER")
    poll 10 grep -q ready "$WORK/$1.out" || fail "the $1 client did not start: $(cat "$WORK/$1.out")"
}

# start_buses [session] [system]: buses of the test's own (both when none is named), for the
# desktop's services and stand-ins of them and of logind's; the test's programs reach them through
# the usual variables.
start_buses() {
    local bus
    (($#)) || set -- session system
    for bus in "$@"; do
        dbus-daemon --session --address="unix:path=$WORK/$bus" --nofork >"$WORK/$bus.log" 2>&1 &
        BACKGROUND+=($!)
        poll 10 test -S "$WORK/$bus" || fail "the $bus bus did not start: $(cat "$WORK/$bus.log")"
        if [[ $bus == session ]]; then
            export DBUS_SESSION_BUS_ADDRESS=unix:path=$WORK/session
        else
            export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$WORK/system
        fi
    done
}
