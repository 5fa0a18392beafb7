# The watcher on sway, where no desktop serves org.freedesktop.ScreenSaver: it serves the name on the
# session's bus itself, and a player's inhibition there keeps the native show away until the player
# leaves the bus; logind's Lock for the session (loginctl lock-session, the recipe that orders the
# show and swaylock) ends the running show. logind is a stand-in on a system bus of the test's own.
# Arguments: ZERPO WLPOINTER SHOTS_FOLDER ZERPO_SIM IDLEHELPER
source "$(dirname "$0")/../wayland/lib.sh"
source "$(dirname "$0")/events.sh"
cp "$(dirname "$0")/bus_services.py" "$WORK/bin/"
chmod a+rx "$WORK/bin/bus_services.py"
IDLE_LOG=$WORK/user/idle.log

start_sway 1280x720
for bus in session system; do
    as_user_bg dbus-daemon --session --address="unix:path=$WORK/run/$bus" --nofork >"$WORK/user/$bus.log" 2>&1
    poll 10 test -S "$WORK/run/$bus" || fail "the $bus bus did not start: $(cat "$WORK/user/$bus.log")"
done
SESSION_ENV+=(DBUS_SESSION_BUS_ADDRESS="unix:path=$WORK/run/session" DBUS_SYSTEM_BUS_ADDRESS="unix:path=$WORK/run/system")
# service NAME ARGS...: bus_services.py ARGS in the session until it says ready; SERVICE names it.
service() {
    local name=$1
    shift
    as_user_bg /usr/bin/python3 "$WORK/bin/bus_services.py" "$@" >"$WORK/user/$name.out" 2>&1
    SERVICE=$BG_PID
    poll 10 grep -q ready "$WORK/user/$name.out" || fail "$name did not start: $(cat "$WORK/user/$name.out")"
}
mkdir -m 777 "$WORK/user/logind"
service logind logind "$WORK/user/logind"

as_user touch "$IDLE_LOG"
ZERPO_ENV=(ZERPO_IDLE_LOG="$IDLE_LOG")
start_zerpo --when-idle 2s
wait_event 'source org_kde_kwin_idle' 1 10
scene_drawn() { (($(count_colour "$(shot wait HEADLESS-1)" 000000) > 100000)); }
end_show_with_key() {
    poll 10 scene_drawn || fail "the show did not appear: $(events | paste -sd, -)"
    key_ends_show key space
}
wait_event 'show started' 1 10
ok "the show came after 2 s idle"

service player hold org.freedesktop.ScreenSaver /org/freedesktop/ScreenSaver org.freedesktop.ScreenSaver
end_show_with_key
wait_event 'inhibited org.freedesktop.ScreenSaver: player' 1 10
sleep 3
[[ $(count_event 'show started') == 1 ]] || fail "a show started while a player inhibited: $(events | paste -sd, -)"
stop_processes "$SERVICE"
wait_event 'show started' 2 10
ok "a player's inhibition on the watcher's own org.freedesktop.ScreenSaver kept the show away until it left the bus"

poll 10 scene_drawn || fail "the show did not appear"
show=$(show_pid)
touch "$WORK/user/logind/lock"
wait_event "lock logind's Lock" 1 5
wait_event 'show ended' 2 5
not_running "$show" || fail "the show runs on after logind's Lock"
ok "logind's Lock ended the running native show"

stop_processes "$SWAY_PID"
expect_exit 0
ok "sway going ended the watcher with status 0"
