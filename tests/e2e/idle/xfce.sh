# The watcher beside XFCE's power manager, as players reach it: xfce4-power-manager serves
# org.freedesktop.PowerManagement.Inhibit on the session's bus. With no inhibition the show comes
# after the idle time; while a player holds one there (as VLC does on XFCE) the watcher learns it
# from HasInhibit and no show comes. (Releasing it is checked against a stand-in in bus.sh: here
# xfce4-power-manager 4.18 crashes as an inhibition ends without its hardware services.)
# Arguments: ZERPO X11PROBE SHOTS_FOLDER IDLEHELPER
command -v xfce4-power-manager >/dev/null || { echo "SKIP: no xfce4-power-manager"; exit 77; }
source "$(dirname "$0")/lib.sh"

start_x 800x600x24
start_buses
mkdir "$WORK/home"
HOME=$WORK/home xfce4-power-manager --no-daemon >"$WORK/xfpm.log" 2>&1 &
XFPM=$!
BACKGROUND+=("$XFPM")
has_inhibit() {
    gdbus call --session -d org.freedesktop.PowerManagement -o /org/freedesktop/PowerManagement/Inhibit \
        -m org.freedesktop.PowerManagement.Inhibit.HasInhibit 2>&1
}
poll 20 has_inhibit || fail "xfce4-power-manager does not answer: $(tail -n 5 "$WORK/xfpm.log")"
# It applies its own blanking time to the server's saver as it starts: the watcher starts after it.
sleep 1

start_watcher 2s
wait_event 'show started' 1 10
ok "with xfce4-power-manager and no inhibition, the show came after 2 s idle"

/usr/bin/python3 "$(dirname "$0")/bus_services.py" hold org.freedesktop.PowerManagement \
    /org/freedesktop/PowerManagement/Inhibit org.freedesktop.PowerManagement.Inhibit >"$WORK/player.out" 2>&1 &
BACKGROUND+=($!)
poll 10 grep -q ready "$WORK/player.out" || fail "the player did not inhibit: $(cat "$WORK/player.out")"
[[ $(has_inhibit) == '(true,)' ]] || fail "xfce4-power-manager holds no inhibition: $(has_inhibit)"
end_show_with_key
# xfce4-power-manager turns the server's own saver off while a player inhibits; the watcher's idle
# signal here may be that saver, so it gets its time back.
xset s 2
wait_event 'inhibited org.freedesktop.PowerManagement' 1 10
sleep 3
[[ $(count_event 'show started') == 1 ]] || fail "a show started while a player inhibited: $(events | paste -sd, -)"
running "$XFPM" || fail "xfce4-power-manager ended: $(tail -n 5 "$WORK/xfpm.log")"
ok "a player's inhibition held with xfce4-power-manager kept the show away"
