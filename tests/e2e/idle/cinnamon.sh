# The watcher beside Cinnamon's real locker on an X server: locked by cinnamon-screensaver-command -l,
# the watcher learns it from org.cinnamon.ScreenSaver and starts no show however long the session
# stays idle; unlocked (-d), the show comes after the idle time.
# Arguments: ZERPO X11PROBE SHOTS_FOLDER IDLEHELPER
command -v cinnamon-screensaver >/dev/null || { echo "SKIP: no cinnamon-screensaver"; exit 77; }
source "$(dirname "$0")/lib.sh"

start_x 800x600x24
start_buses session
export XDG_CONFIG_HOME=$WORK/config GSETTINGS_BACKEND=keyfile NO_AT_BRIDGE=1 GTK_A11Y=none
mkdir "$WORK/home"
HOME=$WORK/home cinnamon-screensaver >"$WORK/cinnamon-screensaver.log" 2>&1 &
BACKGROUND+=($!)
cinnamon_state() { timeout 5 cinnamon-screensaver-command -q | grep -q "screensaver is $1"; }
poll 20 cinnamon_state inactive || fail "cinnamon-screensaver did not start: $(tail -n 5 "$WORK/cinnamon-screensaver.log")"

cinnamon-screensaver-command -l >"$WORK/lock.out" 2>&1 || fail "cinnamon-screensaver-command -l: $(cat "$WORK/lock.out")"
poll 10 cinnamon_state active || fail "cinnamon-screensaver did not lock"
start_watcher 2s
wait_event 'locked org.cinnamon.ScreenSaver' 1 10
sleep 3
[[ $(count_event 'show started') == 0 ]] || fail "a show started behind cinnamon-screensaver's lock: $(events | paste -sd, -)"
ok "locked by cinnamon-screensaver and idle: no show"

# Its deactivation unlocks it here (the session's user has no password to ask for); asked again
# until it holds, as one asked while it still locks can be lost.
poll 10 eval 'cinnamon-screensaver-command -d; cinnamon_state inactive' || fail "cinnamon-screensaver did not unlock"
wait_event 'show started' 1 10
end_show_with_key
ok "unlocked, the show came after 2 s idle"
