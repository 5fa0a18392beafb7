# What keeps the watcher's show away on the session's buses, on a bare X server with a session bus
# and a system bus of the test's own: each way players inhibit idleness (the watcher's own
# org.freedesktop.ScreenSaver on both object paths, ended by UnInhibit or by the player leaving the
# bus; a power daemon's org.freedesktop.PowerManagement.Inhibit; GNOME's session manager; logind's
# idle block taken by systemd-inhibit) holds the show off while the session is idle, and the show
# comes once it is released. Each locker that tells (org.freedesktop.ScreenSaver, MATE's, Cinnamon's
# and GNOME's screen savers, logind's LockedHint and Lock) ends a running show when it locks, keeps
# the show away while locked and idle, and lets it come once unlocked. The watcher gives its
# org.freedesktop.ScreenSaver up when it ends.
# Arguments: ZERPO X11PROBE SHOTS_FOLDER IDLEHELPER
source "$(dirname "$0")/lib.sh"
SERVICES=$(dirname "$0")/bus_services.py
# Debian's python3, which has python3-gi, whatever python3 comes first on PATH.
PYTHON=/usr/bin/python3

start_x 800x600x24
start_buses
owner() { gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus -m org.freedesktop.DBus.GetNameOwner "$1" 2>/dev/null; }

# service NAME ARGS...: bus_services.py ARGS in the background until it says ready; its process id
# is left in SERVICE.
service() {
    local name=$1
    shift
    "$PYTHON" "$SERVICES" "$@" >"$WORK/$name.out" 2>&1 &
    SERVICE=$!
    BACKGROUND+=("$SERVICE")
    poll 10 grep -q ready "$WORK/$name.out" || fail "$name did not start: $(cat "$WORK/$name.out")"
}

shows() { count_event 'show started'; }
# A show runs; `held` names what holds the inhibition now: the key ends the show, the next idle
# time finds the inhibition, and no show comes while it holds.
no_show_while() {
    local source=$1 before inhibited
    inhibited=$(count_event "inhibited $source")
    end_show_with_key
    before=$(shows)
    wait_event "inhibited $source" $((inhibited + 1)) 10
    sleep 3
    [[ $(shows) == "$before" ]] || fail "a show started while $source held an inhibition: $(events | paste -sd, -)"
    HELD_OFF=$before
}
# The inhibition is released while the session stays idle: the show comes.
show_comes() {
    wait_event 'show started' $((HELD_OFF + 1)) 10
}

start_watcher 2s
wait_event 'source the X server' 1 10
poll 5 test -n "$(owner org.freedesktop.ScreenSaver)" || fail "the watcher does not serve org.freedesktop.ScreenSaver"
wait_event 'show started' 1 10

# Players on the watcher's own service, on both paths players use.
service player hold org.freedesktop.ScreenSaver /org/freedesktop/ScreenSaver org.freedesktop.ScreenSaver
no_show_while 'org.freedesktop.ScreenSaver: player'
stop_processes "$SERVICE"
show_comes
ok "an inhibition on the watcher's /org/freedesktop/ScreenSaver held the show off; the player leaving the bus ended it"
service player hold org.freedesktop.ScreenSaver /ScreenSaver org.freedesktop.ScreenSaver
no_show_while 'org.freedesktop.ScreenSaver: player'
kill -USR1 "$SERVICE"
poll 5 grep -q released "$WORK/player.out" || fail "UnInhibit failed: $(cat "$WORK/player.out")"
show_comes
stop_processes "$SERVICE"
ok "an inhibition on /ScreenSaver held the show off; UnInhibit ended it while the player stayed"

# A power daemon's inhibitions (KDE's, XFCE's), taken from it by a player as VLC does.
service power power
POWER=$SERVICE
service player hold org.freedesktop.PowerManagement /org/freedesktop/PowerManagement/Inhibit \
    org.freedesktop.PowerManagement.Inhibit
no_show_while org.freedesktop.PowerManagement
kill -USR1 "$SERVICE"
show_comes
grep -q 'HasInhibit -> True' "$WORK/power.out" || fail "the watcher did not ask the power daemon"
stop_processes "$SERVICE" "$POWER"
ok "an inhibition held with org.freedesktop.PowerManagement.Inhibit held the show off until UnInhibit"

# GNOME's session manager.
"$PYTHON" "$(dirname "$0")/session_manager.py" "$WORK/gnome-inhibit" >"$WORK/session-manager.out" 2>&1 &
GNOME=$!
BACKGROUND+=("$GNOME")
poll 10 grep -q ready "$WORK/session-manager.out" || fail "the session manager's stand-in did not start"
touch "$WORK/gnome-inhibit"
no_show_while org.gnome.SessionManager
rm "$WORK/gnome-inhibit"
show_comes
stop_processes "$GNOME"
ok "GNOME's session inhibitor held the show off until released"

# logind on the system bus: an idle block taken with systemd-inhibit.
mkdir "$WORK/logind"
service logind logind "$WORK/logind"
LOGIND=$SERVICE
systemd-inhibit --what=idle --who=player --why=playing --mode=block sleep 600 >"$WORK/inhibit.out" 2>&1 &
INHIBIT=$!
BACKGROUND+=("$INHIBIT")
poll 10 has_child "$INHIBIT" || fail "systemd-inhibit did not take the block: $(cat "$WORK/inhibit.out")"
no_show_while org.freedesktop.login1
stop_processes "$INHIBIT"
show_comes
ok "logind's idle block (systemd-inhibit --what=idle) held the show off until it ended"

# Lockers. lock_case NAME LOCK UNLOCK: LOCK while the show runs ends it; locked and idle after the
# user's input, no show; UNLOCK, and the show comes.
lock_case() {
    local name=$1 lock=$2 unlock=$3 show ended before
    show=$(show_pid)
    WINDOW_PID=$show
    poll 10 has_visible_window || fail "no show window before $name locked"
    ended=$(count_event 'show ended')
    eval "$lock"
    wait_event 'show ended' $((ended + 1)) 5
    not_running "$show" || fail "the show runs on behind $name's lock"
    # The user at the lock screen: input, then idle again behind the lock.
    xdotool key shift
    before=$(shows)
    wait_event "locked" $(($(count_event locked) + 1)) 10
    sleep 3
    [[ $(shows) == "$before" ]] || fail "a show started while $name was locked: $(events | paste -sd, -)"
    HELD_OFF=$before
    eval "$unlock"
    show_comes
}
for locker in org.freedesktop.ScreenSaver:/org/freedesktop/ScreenSaver org.mate.ScreenSaver:/org/mate/ScreenSaver \
    org.cinnamon.ScreenSaver:/org/cinnamon/ScreenSaver org.gnome.ScreenSaver:/org/gnome/ScreenSaver; do
    name=${locker%%:*}
    service "$name" locker "$name" "${locker#*:}" "$WORK/$name.locked"
    lock_case "$name" "touch $WORK/$name.locked" "rm $WORK/$name.locked"
    grep -q "^lock $name" "$IDLE_LOG" || fail "the lock was not heard from $name: $(events | paste -sd, -)"
    stop_processes "$SERVICE"
    ok "$name: a lock ended the running show, locked and idle no show, unlocked the show came"
done
poll 5 test -n "$(owner org.freedesktop.ScreenSaver)" || fail "the watcher did not serve org.freedesktop.ScreenSaver again"
lock_case "logind's LockedHint" "touch $WORK/logind/locked" "rm $WORK/logind/locked"
ok "logind's LockedHint: the lock ended the running show, locked and idle no show, unlocked the show came"
ended=$(count_event 'show ended')
touch "$WORK/logind/lock"
wait_event 'show ended' $((ended + 1)) 5
grep -q "^lock logind's Lock" "$IDLE_LOG" || fail "logind's Lock was not heard: $(events | paste -sd, -)"
ok "logind's Lock signal ended the running show"

# The watcher ends: its org.freedesktop.ScreenSaver goes with it.
kill -TERM "$ZERPO_PID"
expect_exit 0
[[ -z $(owner org.freedesktop.ScreenSaver) ]] || fail "org.freedesktop.ScreenSaver is still held after the watcher ended"
ok "the watcher gave org.freedesktop.ScreenSaver up as it ended"
