# The watcher in KDE Plasma's compositor: KWin nested in an Xvfb offers ext_idle_notifier_v1,
# which starts the native show after the idle time; a key ends it, the next idle time starts it
# again; a window holding an idle inhibitor keeps it away; KWin going ends the watcher with status 0.
# Arguments: ZERPO X11PROBE SHOTS_FOLDER IDLEHELPER
command -v kwin_wayland >/dev/null || { echo "SKIP: no kwin_wayland (Debian's kwin-wayland)"; exit 77; }
source "$(dirname "$0")/lib.sh"

start_x 1280x720x24
# The packaged program carries a file capability that containers may not grant: a plain copy runs,
# under its own name, which KWin checks before it uses its own Qt platform.
mkdir -p "$WORK/bin" "$WORK/home"
cp /usr/bin/kwin_wayland "$WORK/bin/kwin_wayland"
# Keys reach the X window under the pointer: KWin's output window, the screen's size.
xdotool mousemove 640 360
KWIN_COMPOSE=Q QT_QPA_PLATFORM=wayland HOME=$WORK/home setsid dbus-run-session -- "$WORK/bin/kwin_wayland" \
    --x11-display "$DISPLAY" --socket zerpo-kwin --no-lockscreen --no-global-shortcuts --no-kactivities \
    --width 1280 --height 720 >"$WORK/kwin.log" 2>&1 &
SESSION=$!
BACKGROUND+=("$SESSION")
poll 30 test -S "$XDG_RUNTIME_DIR/zerpo-kwin" || fail "KWin did not start: $(tail -n 5 "$WORK/kwin.log")"
poll 10 pgrep -P "$SESSION" -x kwin_wayland || fail "no KWin under the session"
KWIN=$(pgrep -P "$SESSION" -x kwin_wayland)
BACKGROUND+=($(pgrep -P "$SESSION" -x dbus-daemon) "$KWIN")
export WAYLAND_DISPLAY=zerpo-kwin

start_watcher 2s
wait_event 'source ext_idle_notifier_v1' 1 10
# The shared scenario: the show's scene drawn on KWin's output, a key, the show's end with status 0;
# a window holding an idle inhibitor keeps it away.
scene_drawn() { (($("$PROBE" pixels 0 0 1280 720 000000 | cut -d' ' -f1) > 500000)); }
end_show() {
    poll 10 scene_drawn || fail "the show did not appear: $(events | paste -sd, -)"
    key_ends_show xdotool key space
}
first_show() {
    poll 10 scene_drawn || fail "the show did not appear"
    shot show >/dev/null
}
keep_awake() { start_keeper wayland-inhibit; AWAKE="a window held an idle inhibitor"; }
idle_scenario "KWin's ext_idle_notifier_v1"

stop_processes "$KWIN"
expect_exit 0
ok "KWin going ended the watcher with status 0"
