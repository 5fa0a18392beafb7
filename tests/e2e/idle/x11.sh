# The watcher on a plain X server: the server's IDLETIME counter starts the show after the idle
# time, a key ends it, the next idle time starts it again, never two at once; the server's screen
# saver settings are never written (`xset q` the same during the run and after SIGKILL), its idle
# time grows on across the show's start, and a desktop daemon setting `xset s 0 0` changes nothing;
# XScreenSaverSuspend and mpv's XResetScreenSaver heartbeats keep the show away (and without them it
# comes); a second watcher ends at once; a show that fails is reported; ending the watcher ends a
# show that will not end by itself within 2 s; a logout, the session bus's end and the server's
# end each end the watcher with status 0.
# Bad idle times, a missing module and an unreachable Wayland compositor first.
# Arguments: ZERPO X11PROBE SHOTS_FOLDER IDLEHELPER IDLEPROBE
source "$(dirname "$0")/lib.sh"
IDLEPROBE=$5

# Bad input: one line on standard error, status 2, before any display is touched.
for time in 0 abc -5 1.5 481 9h 99999999999999999999 ''; do
    status=0
    env -u DISPLAY "$ZERPO" --when-idle "$time" >"$WORK/out" 2>"$WORK/err" || status=$?
    ((status == 2)) || fail "--when-idle '$time': status $status, expected 2"
    [[ ! -s $WORK/out && $(wc -l <"$WORK/err") == 1 ]] || fail "--when-idle '$time': $(cat "$WORK/out" "$WORK/err")"
    grep -q "from 1 second to 8 hours" "$WORK/err" || fail "--when-idle '$time': $(cat "$WORK/err")"
done
ok "bad idle times: one line and status 2 ($(cat "$WORK/err"))"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR=/nonexistent "$ZERPO" --when-idle 5 >"$WORK/out" 2>"$WORK/err" || status=$?
((status == 1)) && grep -q "cannot tell when this session is idle" "$WORK/err" || fail "no session: status $status, $(cat "$WORK/err")"
ok "no session to watch: status 1, $(cat "$WORK/err")"
# The watcher lives in a module beside the program: without it, one line and status 1.
mkdir "$WORK/alone"
cp "$ZERPO" "$WORK/alone/zerpo"
status=0
"$WORK/alone/zerpo" --when-idle 5 >"$WORK/out" 2>"$WORK/err" || status=$?
((status == 1)) && grep -q "^zerpo: the watcher's module zerpo-idle.so cannot be loaded" "$WORK/err" ||
    fail "no module: status $status, $(cat "$WORK/err")"
ok "no module: status 1, $(head -n1 "$WORK/err")"

start_x 800x600x24
XVFB=${BACKGROUND[-1]}

# A Wayland session whose compositor is gone is not watched through the X server (XWayland sees
# only its own clients' input), though one answers here.
for session in "WAYLAND_DISPLAY=zerpo-gone" "XDG_SESSION_TYPE=wayland"; do
    status=0
    env "$session" "$ZERPO" --when-idle 2 >"$WORK/out" 2>"$WORK/err" || status=$?
    ((status == 1)) && [[ $(wc -l <"$WORK/err") == 1 ]] && grep -q "^zerpo: this is a Wayland session" "$WORK/err" ||
        fail "$session without a compositor: status $status, $(cat "$WORK/err")"
done
ok "a Wayland session without its compositor: status 1, $(cat "$WORK/err")"

# The server's saver settings as `xset q` prints them: the watcher never changes them.
saver_settings() { xset q | sed -n '/^Screen Saver:/,/^Colors:/p'; }
same_settings() {
    [[ $(saver_settings) == "$SETTINGS" ]] || fail "$1: the server's saver settings changed: $(saver_settings | paste -sd' ' -)"
}
server_idle_ms() { "$IDLEPROBE" info | cut -d' ' -f1; }
xset s 600 0
SETTINGS=$(saver_settings)
start_watcher 2s
wait_event 'source the X server' 1 10
same_settings "the watcher's start"

# The shared scenario, with the first show checked for what its start must leave alone, a desktop
# daemon turning the server's saver off under the watcher before the second (which still comes), and
# the players' two ways of keeping the session awake.
end_show() { end_show_with_key; }
first_show() {
    WINDOW_PID=$(show_pid)
    poll 10 has_visible_window || fail "no show window"
    poll 10 sprites_drawn || fail "the show draws nothing"
    # Nothing was reset at the show's start: the server's idle time counts on from before it, the
    # 2 s before the start and the show's age (whole seconds) since.
    local idle age
    age=$(ps -o etimes= -p "$WINDOW_PID")
    idle=$(server_idle_ms)
    ((idle >= 1900 + age * 1000)) ||
        fail "the server's idle time is $idle ms with the show up for ${age}s: something reset it at the show's start"
    ok "the server's idle time with the show up: $idle ms"
    shot first-show >/dev/null
    same_settings "the show's start"
}
between_shows() { xset s 0 0; }
keep_awake() { start_keeper x11-suspend; AWAKE="a client held XScreenSaverSuspend"; }
idle_scenario IDLETIME
keep_awake() { start_keeper x11-heartbeat; AWAKE="a client sent XResetScreenSaver every second"; }
awake_round
xset s 600 0
same_settings "the watcher's run"

# A second watcher in the same session says so and ends.
wait_event 'show started' 5 10
status=0
"$ZERPO" --when-idle 2 >"$WORK/second.out" 2>&1 || status=$?
((status == 0)) && [[ $(wc -l <"$WORK/second.out") == 1 ]] && grep -q "already runs" "$WORK/second.out" ||
    fail "a second watcher: status $status, $(cat "$WORK/second.out")"
one_show_at_most
ok "a second watcher: status 0, $(cat "$WORK/second.out")"

# A show that fails gets one line on the watcher's standard error.
kill -KILL "$(show_pid)"
wait_event 'show ended' 5 10
poll 5 grep -q "the show failed: it was ended by signal 9" "$WORK/zerpo.out" ||
    fail "no line for the killed show: $(cat "$WORK/zerpo.out")"
ok "a killed show: $(grep 'show failed' "$WORK/zerpo.out")"

# Ending the watcher ends its show within 2 s, even one that does not answer SIGTERM (stopped).
xdotool key shift
wait_event 'show started' 6 10
show=$(show_pid)
WINDOW_PID=$show
poll 10 has_visible_window || fail "no show window"
kill -STOP "$show"
start=$(date +%s%N)
kill -TERM "$ZERPO_PID"
expect_exit 0
elapsed=$((($(date +%s%N) - start) / 1000000))
not_running "$show" || fail "the show outlived the watcher"
((elapsed < 2500)) || fail "the watcher took $elapsed ms to end its stopped show"
same_settings "the watcher's end"
ok "SIGTERM ended the watcher and its stopped show in $elapsed ms, status 0"

# The session's end, with a session bus of the test's own: the session manager's logout (its client
# protocol, the watcher a registered client that agrees), and the bus closing, each end the watcher
# and its show with status 0.
dbus-daemon --session --address="unix:path=$WORK/bus" --nofork >"$WORK/bus.out" 2>&1 &
BUS=$!
BACKGROUND+=("$BUS")
poll 10 test -S "$WORK/bus" || fail "the session bus did not start: $(cat "$WORK/bus.out")"
export DBUS_SESSION_BUS_ADDRESS=unix:path=$WORK/bus
# Debian's python3, which has python3-gi, whatever python3 comes first on PATH.
/usr/bin/python3 "$(dirname "$0")/session_manager.py" >"$WORK/logout.out" 2>&1 &
MANAGER=$!
BACKGROUND+=("$MANAGER")
poll 10 grep -q ready "$WORK/logout.out" || fail "the session manager's stand-in did not start: $(cat "$WORK/logout.out")"
for end in logout bus; do
    start_watcher 2s
    wait_event 'show started' 1 10
    show=$(show_pid)
    WINDOW_PID=$show
    poll 10 has_visible_window || fail "no show window"
    if [[ $end == logout ]]; then
        poll 10 grep -q "registered zerpo-when-idle" "$WORK/logout.out" || fail "the watcher did not register"
        kill -USR1 "$MANAGER"
    else
        stop_processes "$MANAGER" "$BUS"
    fi
    expect_exit 0
    poll 5 not_running "$show" || fail "the show outlived the $end"
done
grep -q "^end answered True" "$WORK/logout.out" || fail "the watcher did not agree to the logout: $(cat "$WORK/logout.out")"
unset DBUS_SESSION_BUS_ADDRESS
ok "the session manager's logout and the session bus's end each ended the watcher and its show, status 0"

# A suspension taken before the watcher started, which RECORD cannot have heard: seen where the
# server's own saver has a timeout, by the saver staying off past it.
xset s 1 0
start_keeper x11-suspend
start_watcher 2s
wait_event 'source the X server' 1 10
sleep 5
[[ $(count_event 'show started') == 0 ]] || fail "a show started while an earlier client suspended the saver"
stop_processes "$KEEPER"
wait_event 'show started' 1 10
kill -TERM "$ZERPO_PID"
expect_exit 0
xset s 600 0
ok "a suspension older than the watcher kept the show away where the server's saver has a timeout"

# Killed, the watcher leaves nothing behind either.
start_watcher 30s
wait_event 'source the X server' 1 10
kill -KILL "$ZERPO_PID"
wait "$ZERPO_PID" 2>/dev/null || true
same_settings "SIGKILL"
ok "the server's saver settings the same after SIGKILL: $(saver_settings | sed -n 2p)"

# The server going ends the watcher with status 0.
start_watcher 30s
wait_event 'source the X server' 1 10
stop_processes "$XVFB"
expect_exit 0
ok "the X server going ended the watcher with status 0"
