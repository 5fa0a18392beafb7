# The watcher on a plain X server: the server's own saver (its notify events) starts the show after
# the idle time, a key ends it, the next idle time starts it again, never two at once; a client
# suspending the saver keeps the show away; SIGTERM ends the watcher and its show and gives the
# user's saver timeout back; the server going ends the watcher with status 0. Bad idle times and a
# missing module first.
# Arguments: ZERPO X11PROBE SHOTS_FOLDER IDLEHELPER
source "$(dirname "$0")/lib.sh"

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
xset s 600 0
start_watcher 2s
wait_event 'source the X server' 1 10
[[ $(xset q | awk '/timeout:/ { print $2 }') == 2 ]] || fail "the watcher did not set the server's timeout: $(xset q | grep timeout)"

wait_event 'show started' 1 10
one_show_at_most
WINDOW_PID=$(show_pid)
poll 10 has_visible_window || fail "no show window"
poll 10 sprites_drawn || fail "the show draws nothing"
shot first-show >/dev/null
end_show_with_key
ok "the server's saver started the show after 2 s idle; a key ended it with status 0"

# The next idle time: the show again, and while it runs more idle times start no second one.
wait_event 'show started' 2 10
for _ in 1 2 3 4 5 6; do one_show_at_most; sleep 1; done
[[ $(count_event 'show started') == 2 ]] || fail "shows started while one ran: $(events | paste -sd, -)"
end_show_with_key
ok "the next idle time started it again, one show at a time"

# A client suspending the saver, as a video player does: no show while it holds.
start_keeper x11-suspend
SUSPEND=$KEEPER
ticks=$(cpu_ticks)
sleep 6
[[ $(count_event 'show started') == 2 ]] || fail "a show started while a client suspended the saver"
# Asleep while nothing happens: a busy loop would spend most of these 6 s.
(($(cpu_ticks) - ticks < 100)) || fail "the watcher spent $(($(cpu_ticks) - ticks)) ticks of CPU in 6 quiet seconds"
stop_processes "$SUSPEND"
wait_event 'show started' 3 10
ok "no show while a client held XScreenSaverSuspend; it came once the client ended"

# SIGTERM while the show runs: both end, with status 0, and the user's timeout is back.
show=$(show_pid)
WINDOW_PID=$show
poll 10 has_visible_window || fail "no show window"
kill -TERM "$ZERPO_PID"
expect_exit 0
poll 5 not_running "$show" || fail "the show outlived the watcher"
[[ $(xset q | awk '/timeout:/ { print $2 }') == 600 ]] || fail "the user's timeout is not back: $(xset q | grep timeout)"
ok "SIGTERM ended the watcher and its show with status 0; the server's timeout is 600 s again"

# The server going ends the watcher with status 0.
start_watcher 30s
wait_event 'source the X server' 1 10
stop_processes "$XVFB"
expect_exit 0
ok "the X server going ended the watcher with status 0"
