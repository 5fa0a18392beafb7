# The watcher under KDE Plasma's compositor with its lock screen on, as users run it: KWin nested in
# an Xvfb serves org.freedesktop.ScreenSaver on the session's bus, which the watcher leaves to it.
# Unlocked, the native show comes after the idle time; a player's org.freedesktop.ScreenSaver
# inhibition, which KWin passes to KDE's power daemon (a stand-in: Debian's powerdevil is not in
# the test), keeps it away until the player leaves the bus; KWin locking (its ScreenSaver.Lock, as
# Plasma's shortcut and its idle lock call it) ends the running show at once; locked and idle, no
# show comes.
# Arguments: ZERPO X11PROBE SHOTS_FOLDER IDLEHELPER
command -v kwin_wayland >/dev/null || { echo "SKIP: no kwin_wayland (Debian's kwin-wayland)"; exit 77; }
source "$(dirname "$0")/lib.sh"

start_x 1280x720x24
start_buses session
# The packaged program carries a file capability that containers may not grant: a plain copy runs,
# under its own name, which KWin checks before it uses its own Qt platform.
mkdir -p "$WORK/bin" "$WORK/home"
cp /usr/bin/kwin_wayland "$WORK/bin/kwin_wayland"
xdotool mousemove 640 360
KWIN_COMPOSE=Q QT_QPA_PLATFORM=wayland HOME=$WORK/home "$WORK/bin/kwin_wayland" \
    --x11-display "$DISPLAY" --socket zerpo-kwin --no-global-shortcuts --no-kactivities \
    --width 1280 --height 720 >"$WORK/kwin.log" 2>&1 &
KWIN=$!
BACKGROUND+=("$KWIN")
poll 30 test -S "$XDG_RUNTIME_DIR/zerpo-kwin" || fail "KWin did not start: $(tail -n 5 "$WORK/kwin.log")"
export WAYLAND_DISPLAY=zerpo-kwin
screensaver() {
    gdbus call --session -d org.freedesktop.ScreenSaver -o /ScreenSaver -m "org.freedesktop.ScreenSaver.$1" 2>&1
}
poll 20 screensaver GetActive >/dev/null || fail "KWin's lock screen does not serve org.freedesktop.ScreenSaver"

start_watcher 2s
wait_event 'source ext_idle_notifier_v1' 1 10
scene_drawn() { (($("$PROBE" pixels 0 0 1280 720 000000 | cut -d' ' -f1) > 500000)); }
wait_event 'show started' 1 10
poll 10 scene_drawn || fail "the show did not appear"
ok "unlocked under KWin's lock screen, the show came after 2 s idle"

/usr/bin/python3 "$(dirname "$0")/bus_services.py" powerdevil >"$WORK/powerdevil.out" 2>&1 &
BACKGROUND+=($!)
poll 10 grep -q ready "$WORK/powerdevil.out" || fail "the power daemon's stand-in did not start"
/usr/bin/python3 "$(dirname "$0")/bus_services.py" hold org.freedesktop.ScreenSaver /ScreenSaver \
    org.freedesktop.ScreenSaver >"$WORK/player.out" 2>&1 &
PLAYER=$!
BACKGROUND+=("$PLAYER")
poll 10 grep -q ready "$WORK/player.out" || fail "the player did not inhibit: $(cat "$WORK/player.out")"
poll 5 grep -q 'AddInhibition' "$WORK/powerdevil.out" || fail "KWin did not pass the inhibition on"
key_ends_show xdotool key space
wait_event 'inhibited org.kde.Solid.PowerManagement.PolicyAgent' 1 10
sleep 3
[[ $(count_event 'show started') == 1 ]] || fail "a show started while a player inhibited: $(events | paste -sd, -)"
stop_processes "$PLAYER"
poll 5 grep -q 'ReleaseInhibition' "$WORK/powerdevil.out" || fail "KWin did not release the inhibition"
wait_event 'show started' 2 10
poll 10 scene_drawn || fail "the show did not appear"
ok "a player's inhibition on KWin's org.freedesktop.ScreenSaver kept the show away until it left the bus"

show=$(show_pid)
screensaver Lock >/dev/null || fail "KWin did not lock: $(screensaver Lock)"
wait_event 'show ended' 2 5
wait_event 'lock org.freedesktop.ScreenSaver' 1 5
not_running "$show" || fail "the show runs on behind KWin's lock"
[[ $(screensaver GetActive) == '(true,)' ]] || fail "KWin is not locked: $(screensaver GetActive)"
ok "KWin locking ended the running show"

# The user at the lock screen, then idle behind it.
xdotool mousemove_relative 5 5
wait_event 'locked org.freedesktop.ScreenSaver' 1 10
sleep 3
[[ $(count_event 'show started') == 2 ]] || fail "a show started behind KWin's lock: $(events | paste -sd, -)"
ok "locked by KWin and idle: no show"
