# The watcher beside MATE's real locker on an X server: with mate-screensaver running unlocked, the
# show comes after the idle time; once it has locked (mate-screensaver-command -l), the watcher
# learns it from org.mate.ScreenSaver (which answers late while it locks) and starts no show however
# long the session stays idle.
# Arguments: ZERPO X11PROBE SHOTS_FOLDER IDLEHELPER
command -v mate-screensaver >/dev/null || { echo "SKIP: no mate-screensaver"; exit 77; }
source "$(dirname "$0")/lib.sh"

start_x 800x600x24
start_buses session
mkdir "$WORK/home"
HOME=$WORK/home mate-screensaver --no-daemon >"$WORK/mate-screensaver.log" 2>&1 &
BACKGROUND+=($!)
poll 10 mate-screensaver-command -q || fail "mate-screensaver did not start: $(tail -n 5 "$WORK/mate-screensaver.log")"

start_watcher 4s
wait_event 'show started' 1 10
end_show_with_key
ok "unlocked beside mate-screensaver, the show came after 4 s idle"

mate-screensaver-command -l >"$WORK/lock.out" 2>&1 || fail "mate-screensaver-command -l: $(cat "$WORK/lock.out")"
poll 10 eval 'mate-screensaver-command -q | grep -q "is active"' || fail "mate-screensaver did not lock"
shows=$(count_event 'show started')
wait_event 'locked org.mate.ScreenSaver' 1 10
sleep 5
[[ $(count_event 'show started') == "$shows" ]] || fail "a show started behind mate-screensaver's lock: $(events | paste -sd, -); $(mate-screensaver-command -q)"
ok "locked by mate-screensaver and idle: no show"
